// SPDX-License-Identifier: ISC
#pragma once

#include <string>

#include "host/DroneSession.h"
#include "platform/carbonview/carbonview/HIView.h"

class PlatformWindow;

namespace dronehost {

// The editor view of a session's component, shown as a host shows one: the view component that
// the component names in its UI component list, opened from the same bundle's catalogue and
// created in a window, inside a pane of the host's. Its timer runs on EventLoop::main(). Closed
// on destruction. Any failure throws HostFailure naming the component or the bundle. Main
// thread.
class HostedView {
public:
  // From the view's creation until its timer's first tick has drawn the editor, and a little.
  static constexpr double kFirstDrawDelay = 1.0 + 1.0 / 24.0;

  HostedView(const Session& session, PlatformWindow& window);
  ~HostedView();
  HostedView(const HostedView&) = delete;
  HostedView& operator=(const HostedView&) = delete;

  // The editor's size, as the view sized its pane.
  int width() const;
  int height() const;

private:
  HIView hostPane_;
  ComponentInstance view_ = nullptr;
  HIViewRef pane_ = nullptr;
};

// The views made from now on show their editor in `language` ("en", "fr"), whatever the user's
// locale; nothing changes for an empty text.
void useEditorLanguage(const std::string& language);

}  // namespace dronehost
