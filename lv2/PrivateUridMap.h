// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/urid/urid.h>

// The URID map of the plug-ins' own for hosts that offer none (lv2apply, for one): such a host
// sends no messages and keeps no state, and the plug-in still maps its URIDs once when made.
// Process-wide; thread-safe; never called on the render thread.
LV2_URID_Map& privateUridMap();
