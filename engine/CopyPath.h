// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/BlockState.h"
#include "engine/PlaybackRegion.h"

// Render thread. Step 1.0: the frames from the integer part of the position on are copied as
// they are (the fraction is dropped). A looping region shorter than the rest of the block is
// copied as often as it fits, each time using up a pass.
void copyBlock(const BlockChannels& ch, bool stereo, uint32_t frames, const PlaybackRegion& r,
               BlockCursor& c);
