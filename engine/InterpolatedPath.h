// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/BlockState.h"
#include "engine/InterpolationQuality.h"
#include "engine/KernelTable.h"
#include "engine/PlaybackRegion.h"

// Render thread. Any step other than 1.0, with the kernel of the quality and channel layout from
// the given set (by default the one chosen for this processor). Every set renders the same bits.
inline void interpolateBlock(InterpolationQuality quality, bool stereo, const BlockChannels& ch,
                             uint32_t frames, double step, const PlaybackRegion& r,
                             BlockCursor& c, const KernelTable& kernels = activeKernels()) {
  kernels.kernel(quality, stereo)(ch, frames, step, r, c);
}
