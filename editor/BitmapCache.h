// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

class CBitmap;

// The picture with this resource id, loaded on first use and shared by every editor of the
// process until the library unloads. The cache holds one reference; views that keep a picture
// take their own. Never null (a missing resource gives an empty picture). Control thread.
CBitmap* getBitmap(int32_t resourceId);
