// SPDX-License-Identifier: ISC
#pragma once

#include "host/HostOptions.h"

namespace dronehost {

// dronehost edit: the component set up as the options say, its editor view in a window on the
// X display while the drone plays live (LivePlayback), until the window is closed or the
// process is interrupted. Throws HostFailure when there is no display or anything else fails.
void editDrone(const HostOptions& options);

}  // namespace dronehost
