// SPDX-License-Identifier: ISC
#include "host/LiveEditor.h"

#include <X11/keysym.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "host/AudioFileReader.h"
#include "host/DroneSession.h"
#include "host/HostFailure.h"
#include "host/HostedView.h"
#include "host/InterruptSignal.h"
#include "host/LivePlayback.h"
#include "host/OutputFile.h"
#include "platform/gui/gui/EventLoop.h"
#include "platform/gui/gui/MouseButtons.h"
#include "platform/gui/gui/X11Window.h"

namespace dronehost {
namespace {

// How often the loop looks for a closed window, an interrupt or an ended playback.
constexpr double kWatchInterval = 0.05;

}  // namespace

void editDrone(const HostOptions& given) {
  HostOptions options = given;
  useEditorLanguage(options.language);
  // A state named but not there yet is where the edit is kept: it starts from the preset.
  const std::string keepIn = options.stateFile;
  std::error_code error;
  if (!keepIn.empty() && !std::filesystem::exists(keepIn, error)) options.stateFile.clear();

  std::optional<AudioFileReader> input;
  if (!options.input.empty()) openInput(options, input);
  std::unique_ptr<AudioOutput> output;
  try {
    output = openPlayback(options, input);
  } catch (const HostFailure& e) {
    if (!options.quiet) std::cerr << "dronehost: " << e.what() << "; editing without sound\n";
  }
  Session session(options, input ? static_cast<uint32_t>(input->channels()) : 2);
  applyOptions(session, options);
  if (session.component.isEffect()) connectInput(session, input ? &*input : nullptr);

  // From before the window shows, so that a Ctrl-C while it is there always ends the edit
  // through the loop, with the save on closing.
  const InterruptSignal interrupt;
  EventLoop& loop = EventLoop::main();
  X11Window window(400, 300, session.component.name(), 0, nullptr, &loop);
  if (!window.isOpen()) {
    throw HostFailure("edit: no X display to show the editor on (is DISPLAY set?)");
  }
  // Keys are handled from the first event on, before the view is built.
  auto save = [&] {
    writeStateFile(keepIn, session.component.classInfo());
    if (!options.quiet) std::cerr << "dronehost: saved " << keepIn << '\n';
  };
  std::exception_ptr failure;
  window.setKeyHandler([&](unsigned long keysym, int32_t modifiers) {
    if (keepIn.empty() || (keysym != XK_s && keysym != XK_S) || !(modifiers & kControl)) return;
    try {
      save();
    } catch (const HostFailure& e) {
      std::cerr << "dronehost: " << e.what() << '\n';  // the window stays, the user may retry
    }
  });

  const HostedView view(session, window);
  window.resize(view.width(), view.height());

  if (output) {
    sayWherePlaying(session, options, *output,
                    keepIn.empty() ? "close the window or press Ctrl-C to stop"
                                   : "Ctrl-S saves; close the window or press Ctrl-C to stop");
  }
  LivePlayback playback(session.component, std::move(output),
                        static_cast<uint32_t>(options.block));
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
  // What the user did is kept where they asked; otherwise they hear how to keep it next time.
  if (!keepIn.empty()) {
    save();
  } else if (!options.quiet) {
    std::cerr << "dronehost: the edit was not kept; to keep one, run dronehost edit --state "
                 "FILE.aupreset (saved on Ctrl-S and when the window closes)\n";
  }
  if (!playback.failure().empty()) throw HostFailure(playback.failure());
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dronehost
