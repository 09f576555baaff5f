#include "LiveEditor.h"

#include <exception>
#include <optional>

#include "AudioFileReader.h"
#include "DroneSession.h"
#include "HostFailure.h"
#include "HostedView.h"
#include "InterruptSignal.h"
#include "LivePlayback.h"
#include "OutputFile.h"
#include "gui/EventLoop.h"
#include "gui/X11Window.h"

namespace dronehost {
namespace {

// How often the loop looks for a closed window, an interrupt or an ended playback.
constexpr double kWatchInterval = 0.05;

}  // namespace

void editDrone(const HostOptions& options) {
  useEditorLanguage(options.language);
  std::optional<AudioFileReader> input;
  if (!options.input.empty()) input.emplace(options.input, options.rate);
  Session session(options, input ? static_cast<uint32_t>(input->channels()) : 2);
  applyOptions(session, options);
  if (session.component.isEffect()) connectInput(session, input ? &*input : nullptr);

  EventLoop& loop = EventLoop::main();
  X11Window window(400, 300, session.component.name(), 0, nullptr, &loop);
  if (!window.isOpen()) {
    throw HostFailure("edit: no X display to show the editor on (is DISPLAY set?)");
  }
  const HostedView view(session, window);
  window.resize(view.width(), view.height());

  LivePlayback playback(session.component, options);
  const InterruptSignal interrupt;
  std::exception_ptr failure;
  const EventLoop::TimerId watch = loop.addTimer(kWatchInterval, kWatchInterval, [&] {
    if (interrupt.requested() || window.closeRequested() || playback.ended()) loop.quit();
  });
  std::optional<EventLoop::TimerId> screenshot;
  if (options.screenshotAfter) {
    screenshot = loop.addTimer(*options.screenshotAfter, 0.0, [&] {
      try {
        writeOutputFileVia(options.screenshotPath, [&window](const char* temporary) {
          return window.writeScreenshot(temporary);
        });
      } catch (...) {
        failure = std::current_exception();
      }
      loop.quit();
    });
  }
  loop.run();
  loop.removeTimer(watch);
  if (screenshot) loop.removeTimer(*screenshot);
  playback.stop();
  if (!playback.failure().empty()) throw HostFailure(playback.failure());
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dronehost
