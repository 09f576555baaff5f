// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/BlockState.h"
#include "engine/InterpolationQuality.h"
#include "engine/PlaybackRegion.h"

// The interpolating kernels come in one set per instruction set; all sets render the same bits.
// The set renderBlock uses is chosen once, when the library is loaded: the widest this processor
// runs (each quality from the set fastest at it), unless the environment variable DRONES_KERNELS
// names one set (see KernelTable.cpp).
enum class InstructionSet : uint8_t { Portable, Avx2, Avx512 };

constexpr InstructionSet kInstructionSets[] = {InstructionSet::Portable, InstructionSet::Avx2,
                                               InstructionSet::Avx512};

constexpr const char* instructionSetName(InstructionSet set) {
  switch (set) {
    case InstructionSet::Portable: return "portable";
    case InstructionSet::Avx2: return "AVX2";
    case InstructionSet::Avx512: return "AVX-512";
  }
  return "?";
}

// Render thread. Any step other than 1.0: each output frame interpolates the sample at the
// position before the step is added to it. A voice whose next position reaches the end of the
// region with no pass left stops there, and the rest of the block is silent.
using InterpolationKernel = void (*)(const BlockChannels& ch, uint32_t frames, double step,
                                     const PlaybackRegion& r, BlockCursor& c);

struct KernelTable {
  InstructionSet set;
  InterpolationKernel kernels[3][2];  // [quality][stereo]

  // A quality the engine does not know plays as "Medium".
  InterpolationKernel kernel(InterpolationQuality quality, bool stereo) const {
    const auto q = static_cast<uint8_t>(quality);
    return kernels[q < 3 ? q : 0][stereo ? 1 : 0];
  }
};

// The kernels of one instruction set; nullptr when this build or this processor lacks it.
const KernelTable* kernelTable(InstructionSet set);

// The kernels renderBlock uses. Render thread (one relaxed load).
const KernelTable& activeKernels();

// Benchmarks and tests: renders with the given set from now on; false, and nothing changes, when
// it is not available. Control thread.
bool useKernels(InstructionSet set);
// Back to the kernels chosen when the library loaded. Control thread.
void useChosenKernels();

// The widest set this processor runs.
InstructionSet detectedInstructionSet();
