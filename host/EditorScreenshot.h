// SPDX-License-Identifier: ISC
#pragma once

#include "host/HostOptions.h"

namespace dronehost {

// dronehost screenshot: the component set up as the options say, its editor view created in an
// offscreen window and drawn by the view's first timer tick, the panel written to
// options.output as PNG; a failure throws HostFailure and leaves no file.
void writeEditorScreenshot(const HostOptions& options);

}  // namespace dronehost
