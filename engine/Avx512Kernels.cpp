// SPDX-License-Identifier: ISC
// The kernels for processors with AVX-512 (foundation and vector-length extensions): eight
// frames per vector, quotients by small constants from the fused division, taps taken from a
// window of the sample by permutes. Only the functions of the target region below are compiled
// for these processors; nothing of them runs unless the processor has them.
#include "engine/InstructionSetKernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>

#include <cstdint>

#include "engine/FrameByFrame.h"
#include "engine/PositionRuns.h"
#include "engine/FusedDivision.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx2,fma")
// GCC 12's AVX-512 intrinsics start some results from an undefined register, which its
// uninitialised-use analysis reports wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

#include "engine/Avx512Lanes.h"

namespace avx512 {
#include "engine/InterpolatorFormulas.h"
#include "engine/LaneKernels.h"
}  // namespace avx512

struct EightLanes::Division : avx512::FusedDivisionOf<EightLanes> {};

constexpr KernelTable kAvx512 = avx512::LaneKernels<EightLanes>::table(InstructionSet::Avx512);

}  // namespace

#pragma GCC diagnostic pop
#pragma GCC pop_options

const KernelTable* avx512Kernels() { return &kAvx512; }

#else
const KernelTable* avx512Kernels() { return nullptr; }
#endif
