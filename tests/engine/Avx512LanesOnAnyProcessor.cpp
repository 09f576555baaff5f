// SPDX-License-Identifier: ISC
// The AVX-512 kernels' own lanes (engine/Avx512Lanes.h), compiled over portable versions of the
// intrinsics they call, so that the cross-check runs their very code on processors without
// AVX-512. The portable intrinsics come from the SIMD Everywhere headers, except for the
// conversions between 512-bit vectors, which that version lacks, and the fused multiply-add,
// which it rounds twice where the processor has none: those are written lane by lane below, as
// the instructions define them.
#include "tests/engine/Avx512LanesOnAnyProcessor.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <cmath>
#include <cstdint>
#include <cstring>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include "engine/FrameByFrame.h"
#include "engine/FusedDivision.h"
#include "engine/PositionRuns.h"

// 512-bit vectors pass in memory without AVX-512, which GCC points out.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace lanewise {

// Lane l of the result is static_cast<ToLane>(lane l of a), as the conversions define it: towards
// zero to int32_t (the positions' indexes all lie in its range), to nearest, ties to even, to
// float (the rounding mode the render thread runs in), exactly elsewhere.
template <class To, class ToLane, class FromLane, class From>
To convert(const From& a) {
  static_assert(sizeof(From) == 8 * sizeof(FromLane) && sizeof(To) == 8 * sizeof(ToLane));
  FromLane x[8];
  ToLane r[8];
  std::memcpy(x, &a, sizeof x);
  for (int l = 0; l < 8; ++l) r[l] = static_cast<ToLane>(x[l]);
  To to;
  std::memcpy(&to, r, sizeof to);
  return to;
}

__m512d fmadd(__m512d a, __m512d b, __m512d c) {
  double x[8], y[8], z[8];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  std::memcpy(z, &c, sizeof z);
  for (int l = 0; l < 8; ++l) x[l] = std::fma(x[l], y[l], z[l]);
  std::memcpy(&a, x, sizeof a);
  return a;
}

}  // namespace lanewise

#undef _mm512_fmadd_pd
#define _mm512_fmadd_pd(a, b, c) lanewise::fmadd(a, b, c)
#define _mm512_cvttpd_epi32(a) lanewise::convert<__m256i, int32_t, double>(a)
#define _mm512_cvtepi32_pd(a) lanewise::convert<__m512d, double, int32_t>(a)
#define _mm512_cvtpd_ps(a) lanewise::convert<__m256, float, double>(a)
#define _mm512_cvtps_pd(a) lanewise::convert<__m512d, double, float>(a)
#define _mm512_cvtepi32_epi64(a) lanewise::convert<__m512i, int64_t, int32_t>(a)

namespace portable512 {

#include "engine/Avx512Lanes.h"
#include "engine/InterpolatorFormulas.h"
#include "engine/LaneKernels.h"

struct EightLanes::Division : FusedDivisionOf<EightLanes> {};

constexpr KernelTable kTable = LaneKernels<EightLanes>::table(InstructionSet::Avx512);

}  // namespace portable512

const KernelTable* avx512LanesOnAnyProcessor() { return &portable512::kTable; }

#else
const KernelTable* avx512LanesOnAnyProcessor() { return nullptr; }
#endif
