// SPDX-License-Identifier: ISC
#include "host/EditorScreenshot.h"

#include "host/DroneSession.h"
#include "host/HostFailure.h"
#include "host/HostedView.h"
#include "host/OutputFile.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/EventLoop.h"
#include "platform/gui/gui/OffscreenWindow.h"

namespace dronehost {

void writeEditorScreenshot(const HostOptions& options) {
  useEditorLanguage(options.language);
  Session session(options, 2);
  applyOptions(session, options);
  // Larger than any panel: the frame draws into its own image, which is the picture.
  OffscreenWindow window(1024, 768);
  const HostedView view(session, window);
  CFrame* frame = window.frame();
  if (!frame) throw HostFailure(session.component.name() + ": its view shows no editor");
  // The view's timer draws the editor at its first tick; the loop's clock is stepped there.
  EventLoop::main().advance(HostedView::kFirstDrawDelay);
  writeOutputFileVia(options.output,
               [frame](const char* temporary) { return frame->writePNG(temporary); });
}

}  // namespace dronehost
