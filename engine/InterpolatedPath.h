#pragma once

#include <cstdint>

#include "BlockState.h"
#include "InterpolationQuality.h"
#include "PlaybackRegion.h"

// Which code the interpolation runs: the fastest this processor offers, or the code for any
// processor (which gives the same bits; tests compare the two).
enum class InstructionSet { Detect, Baseline };

// Render thread. Any step other than 1.0: each output frame interpolates the sample at the
// position before the step is added to it. A voice whose next position reaches the end of the
// region with no pass left stops there, and the rest of the block is silent.
void interpolateBlock(InterpolationQuality quality, bool stereo, const BlockChannels& ch,
                      uint32_t frames, double step, const PlaybackRegion& r, BlockCursor& c,
                      InstructionSet instructions = InstructionSet::Detect);
