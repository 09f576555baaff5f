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

template <class To, class From>
To as(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

struct Doubles {
  double v[8];
};
struct Floats {
  float v[8];
};
struct Ints {
  int32_t v[8];
};
struct Longs {
  int64_t v[8];
};

__m512d fmadd(__m512d a, __m512d b, __m512d c) {
  const auto x = as<Doubles>(a), y = as<Doubles>(b), z = as<Doubles>(c);
  Doubles r;
  for (int l = 0; l < 8; ++l) r.v[l] = std::fma(x.v[l], y.v[l], z.v[l]);
  return as<__m512d>(r);
}

// Towards zero, as the positions' indexes are taken (all of them lie in int32_t's range).
__m256i cvttpdEpi32(__m512d a) {
  const auto x = as<Doubles>(a);
  Ints r;
  for (int l = 0; l < 8; ++l) r.v[l] = static_cast<int32_t>(x.v[l]);
  return as<__m256i>(r);
}

__m512d cvtepi32Pd(__m256i a) {
  const auto x = as<Ints>(a);
  Doubles r;
  for (int l = 0; l < 8; ++l) r.v[l] = x.v[l];
  return as<__m512d>(r);
}

// To nearest, ties to even: the rounding mode the render thread runs in.
__m256 cvtpdPs(__m512d a) {
  const auto x = as<Doubles>(a);
  Floats r;
  for (int l = 0; l < 8; ++l) r.v[l] = static_cast<float>(x.v[l]);
  return as<__m256>(r);
}

__m512d cvtpsPd(__m256 a) {
  const auto x = as<Floats>(a);
  Doubles r;
  for (int l = 0; l < 8; ++l) r.v[l] = x.v[l];
  return as<__m512d>(r);
}

__m512i cvtepi32Epi64(__m256i a) {
  const auto x = as<Ints>(a);
  Longs r;
  for (int l = 0; l < 8; ++l) r.v[l] = x.v[l];
  return as<__m512i>(r);
}

}  // namespace lanewise

#undef _mm512_fmadd_pd
#define _mm512_fmadd_pd(a, b, c) lanewise::fmadd(a, b, c)
#define _mm512_cvttpd_epi32(a) lanewise::cvttpdEpi32(a)
#define _mm512_cvtepi32_pd(a) lanewise::cvtepi32Pd(a)
#define _mm512_cvtpd_ps(a) lanewise::cvtpdPs(a)
#define _mm512_cvtps_pd(a) lanewise::cvtpsPd(a)
#define _mm512_cvtepi32_epi64(a) lanewise::cvtepi32Epi64(a)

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
