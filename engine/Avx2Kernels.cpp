// SPDX-License-Identifier: ISC
// The kernels for processors with AVX2 and fused multiply-add: four frames per vector of doubles
// (eight of floats for the linear interpolator), quotients by small constants from the fused
// division. Only the functions of the target region below are
// compiled for these processors; nothing of them runs unless the processor has them.
#include "engine/InstructionSetKernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "engine/FrameByFrame.h"
#include "engine/PositionRuns.h"
#include "engine/FusedDivision.h"

#pragma GCC push_options
#pragma GCC target("avx2,fma")

namespace {

struct FourLanes {
  static constexpr int width = 4;
  static constexpr int groups = 4;
  using Vec = double __attribute__((vector_size(32)));
  using FVec = float __attribute__((vector_size(16)));
  using Index = int32_t __attribute__((vector_size(16)));
  struct Division;

  static Vec broadcast(double x) { return Vec(_mm256_set1_pd(x)); }
  static Vec fma(const Vec& a, const Vec& b, const Vec& c) {
    return Vec(_mm256_fmadd_pd(__m256d(a), __m256d(b), __m256d(c)));
  }

  static constexpr bool closedForm = true;
  static Vec run(double start, double increment, int g) {
    const Vec n = Vec(_mm256_setr_pd(0, 1, 2, 3)) + static_cast<double>(g * width);
    return fma(n, broadcast(increment), broadcast(start));
  }

  // The indexes as doubles by rounding towards zero rather than converting them back: the
  // same values for the positions there are (>= 0, below 2^31), without a multiplier's slot.
  static void index(const Vec& p, Index& i, Vec& di) {
    i = Index(_mm256_cvttpd_epi32(__m256d(p)));
    di = Vec(_mm256_round_pd(__m256d(p), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
  }

  static FVec toFloat(const Vec& v) { return FVec(_mm256_cvtpd_ps(__m256d(v))); }

  // rows[c][m] = tap m of the four lanes in channel c, as floats, for fromRow to convert as it
  // loads them. Lanes that lie close together (steps up to about 1.28) take them from eight
  // frames from lane 0's index on, two taps of all four lanes per permute, with one pair index
  // for every channel; others from a 4 x 4 transposition of taps 0 ... 3 and a 4 x 2 one of
  // taps 4 and 5.
  static constexpr bool rowTaps = true;
  template <int N, int C>
  static void tapRows(const float* const* x, const Index& i, int32_t limit,
                      float (&rows)[C][N][4]) {
    if (__builtin_expect(i[3] - i[0] <= 4 && limit - i[0] >= N + 4, 1)) {
      const __m256i first = pairIndex(i);
      const __m256i second = _mm256_add_epi32(first, _mm256_set1_epi32(2));
#pragma GCC unroll 2
      for (int c = 0; c < C; ++c) {
        const float* at = x[c] + i[0];
        const __m256 window = _mm256_loadu_ps(at);
        _mm256_store_ps(rows[c][0], _mm256_permutevar8x32_ps(window, first));
        _mm256_store_ps(rows[c][2], _mm256_permutevar8x32_ps(window, second));
        if constexpr (N == 6)
          _mm256_store_ps(rows[c][4], _mm256_permutevar8x32_ps(_mm256_loadu_ps(at + 2), second));
      }
      return;
    }
#pragma GCC unroll 2
    for (int c = 0; c < C; ++c) {
      const float* y0 = x[c] + i[0];
      const float* y1 = x[c] + i[1];
      const float* y2 = x[c] + i[2];
      const float* y3 = x[c] + i[3];
      const __m128 r0 = _mm_loadu_ps(y0), r1 = _mm_loadu_ps(y1);
      const __m128 r2 = _mm_loadu_ps(y2), r3 = _mm_loadu_ps(y3);
      const __m128 lo01 = _mm_unpacklo_ps(r0, r1), lo23 = _mm_unpacklo_ps(r2, r3);
      const __m128 hi01 = _mm_unpackhi_ps(r0, r1), hi23 = _mm_unpackhi_ps(r2, r3);
      _mm_store_ps(rows[c][0], _mm_movelh_ps(lo01, lo23));
      _mm_store_ps(rows[c][1], _mm_movehl_ps(lo23, lo01));
      _mm_store_ps(rows[c][2], _mm_movelh_ps(hi01, hi23));
      _mm_store_ps(rows[c][3], _mm_movehl_ps(hi23, hi01));
      if constexpr (N == 6) {
        const __m128 e01 = _mm_unpacklo_ps(load2(y0 + 4), load2(y1 + 4));
        const __m128 e23 = _mm_unpacklo_ps(load2(y2 + 4), load2(y3 + 4));
        _mm_store_ps(rows[c][4], _mm_movelh_ps(e01, e23));
        _mm_store_ps(rows[c][5], _mm_movehl_ps(e23, e01));
      }
    }
  }
  static Vec fromRow(const float* row) { return doublesOf(row); }
  // The lanes' indexes are i[0], i[0] + 1, i[0] + 2, i[0] + 3 exactly when the last is three
  // above the first: neighbours differ by 0 or 1 for a step below 1, by 1 or 2 for a step from 1
  // to 2, and a longer step puts the last at least six above the first.
  static bool consecutive(const Index& i) { return i[3] - i[0] == 3; }

  static FVec loadFloats(const float* x) { return FVec(_mm_loadu_ps(x)); }
  static void storeFloats(float* out, const FVec& v) { _mm_storeu_ps(out, __m128(v)); }

private:
  // Lane l of the window: i[l] - i[0] in the low half, one more in the high half.
  static __m256i pairIndex(const Index& i) {
    const __m128i d = _mm_sub_epi32(__m128i(i), _mm_set1_epi32(i[0]));
    return _mm256_add_epi32(_mm256_set_m128i(d, d), _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
  }

  // Four floats as doubles, converted as they are loaded. A conversion from a register takes
  // a slot of the multipliers, which bound the quintic, and the high half of a register one
  // more; from memory it runs beside them. The assembly keeps the compiler from folding the
  // store and load back into register moves.
  static Vec doublesOf(const float* x) {
    __m256d d;
    __asm__("vcvtps2pd %1, %0" : "=x"(d) : "m"(*reinterpret_cast<const float(*)[4]>(x)));
    return Vec(d);
  }

  static __m128 load2(const float* x) {
    double two;
    std::memcpy(&two, x, sizeof two);
    return _mm_castpd_ps(_mm_set_sd(two));
  }
};

// Eight frames per vector of floats for the linear interpolator, whose arithmetic is in single
// precision; positions and indexes in two halves of four doubles.
struct EightFloatLanes {
  static constexpr int width = 8;
  static constexpr int groups = 4;
  // The positions of frames 0, 1, 4, 5 in lo and of 2, 3, 6, 7 in hi, the order in which one
  // in-lane shuffle packs the halves' low words into eight frames. The run's positions all lie
  // in one binary exponent range [2^e, 2^(e+1)); for -103 <= e <= 22 (exact says so) magic is
  // 1.5 * 2^(e + 29), whose unit in the last place is ulp = 2^(e - 23), that of a float there.
  struct Vec {
    __m256d lo, hi;
    __m256d magic;
    __m256 ulp;
    bool exact;
  };
  using FVec = float __attribute__((vector_size(32)));
  using Index = int32_t __attribute__((vector_size(32)));
  struct Division;  // the linear interpolator divides nothing

  static constexpr bool closedForm = true;
  static Vec run(double start, double increment, int g) {
    const __m256d base = _mm256_set1_pd(g * width), d = _mm256_set1_pd(increment);
    const __m256d s = _mm256_set1_pd(start);
    const __m256i exponent =
        _mm256_and_si256(_mm256_castpd_si256(s), _mm256_set1_epi64x(0x7ffLL << 52));
    const __m256i magic =
        _mm256_add_epi64(exponent, _mm256_set1_epi64x((29LL << 52) | (1LL << 51)));
    const __m256i ulp = _mm256_slli_epi64(
        _mm256_sub_epi64(_mm256_srli_epi64(exponent, 52), _mm256_set1_epi64x(1023 + 23 - 127)), 23);
    return {_mm256_fmadd_pd(_mm256_add_pd(_mm256_setr_pd(0, 1, 4, 5), base), d, s),
            _mm256_fmadd_pd(_mm256_add_pd(_mm256_setr_pd(2, 3, 6, 7), base), d, s),
            _mm256_castsi256_pd(magic), _mm256_castsi256_ps(_mm256_shuffle_epi32(ulp, 0xa0)),
            start >= 0x1p-103 && start < 0x1p23};
  }

  // i = trunc(p) and f = float(p) - float(i). Where float(i) is i (i < 2^24) and ulp <= 1/2,
  // f is p - i rounded to a multiple of ulp, ties to an even multiple (i / ulp is even, so the
  // rounding of p to a float breaks its ties the same way): adding magic rounds it so, and
  // leaves f / ulp in the low word.
  static void indexAndFraction(const Vec& p, Index& i, FVec& f) {
    if (__builtin_expect(p.exact, 1)) {
      const __m256d tlo = _mm256_round_pd(p.lo, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
      const __m256d thi = _mm256_round_pd(p.hi, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
      const __m256d integer = _mm256_set1_pd(0x1.8p52);  // leaves an integer in the low word
      i = Index(lowWords(_mm256_add_pd(tlo, integer), _mm256_add_pd(thi, integer)));
      const __m256i q = lowWords(_mm256_add_pd(_mm256_sub_pd(p.lo, tlo), p.magic),
                                 _mm256_add_pd(_mm256_sub_pd(p.hi, thi), p.magic));
      f = FVec(_mm256_mul_ps(_mm256_cvtepi32_ps(q), p.ulp));
      return;
    }
    // Frames 0 ... 3 and 4 ... 7, converted as the frame-by-frame path does.
    const __m256d lo = _mm256_permute2f128_pd(p.lo, p.hi, 0x20);
    const __m256d hi = _mm256_permute2f128_pd(p.lo, p.hi, 0x31);
    const __m128i ilo = _mm256_cvttpd_epi32(lo), ihi = _mm256_cvttpd_epi32(hi);
    i = Index(_mm256_set_m128i(ihi, ilo));
    f = FVec(_mm256_set_m128(_mm256_cvtpd_ps(hi), _mm256_cvtpd_ps(lo))) -
        FVec(_mm256_cvtepi32_ps(__m256i(i)));
  }

  // Both taps of every channel x[c] where the lanes lie within seven frames of lane 0 (steps up
  // to 1.0, and often a little more) and the region goes on for nine frames from there (so the
  // last lane's taps lie in it too): tap 0 from the eight frames at lane 0's index and tap 1
  // from the eight after it, one permute each. False, and nothing read, elsewhere.
  template <int Channels>
  static bool taps2(const float* const* x, const Index& i, const PlaybackRegion& r,
                    FVec (&y)[Channels][2]) {
    const int32_t first = i[0], last = i[width - 1];
    const bool close = (last - first <= 7) & (first <= r.end - 9);
    if (!__builtin_expect(close, 1)) return false;
    const __m256i d = _mm256_sub_epi32(__m256i(i), _mm256_set1_epi32(first));
    for (int c = 0; c < Channels; ++c) {
      y[c][0] = FVec(_mm256_permutevar8x32_ps(loadApart(x[c] + first), d));
      y[c][1] = FVec(_mm256_permutevar8x32_ps(loadApart(x[c] + first + 1), d));
    }
    return true;
  }

  // Both taps of one channel: from the 16 frames at lane 0's index where the lanes lie within 14
  // frames and the region goes on for 16 frames there; gathered otherwise.
  static void taps2(const float* x, const Index& i, int32_t limit, FVec (&y)[2]) {
    const int32_t first = i[0];
    const __m256i index = __m256i(i);
    if (i[width - 1] - first + 2 <= 16 && limit - first >= 16) {
      const __m256 a = _mm256_loadu_ps(x + first), b = _mm256_loadu_ps(x + first + 8);
      const __m256i d = _mm256_sub_epi32(index, _mm256_set1_epi32(first));
      y[0] = pick(a, b, d);
      y[1] = pick(a, b, _mm256_add_epi32(d, _mm256_set1_epi32(1)));
    } else {
      y[0] = FVec(_mm256_i32gather_ps(x, index, 4));
      y[1] = FVec(_mm256_i32gather_ps(x + 1, index, 4));
    }
  }

  // Plain float vectors rather than the intrinsics' may-alias ones, so that a store leaves the
  // compiler the pointers and bounds it has loaded.
  using Floats = float __attribute__((vector_size(32), aligned(4)));
  static FVec loadFloats(const float* x) { return *reinterpret_cast<const Floats*>(x); }
  static void storeFloats(float* out, const FVec& v) { *reinterpret_cast<Floats*>(out) = v; }

private:
  // The low 32 bits of lo's and hi's four doubles, as frames 0 ... 7.
  static __m256i lowWords(__m256d lo, __m256d hi) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castpd_ps(lo), _mm256_castpd_ps(hi), 0x88));
  }

  // A load the compiler may not fold into the permute: a permute from memory takes the
  // shuffle unit about twice as long as a load and a permute from a register.
  static __m256 loadApart(const float* x) {
    __m256 v = _mm256_loadu_ps(x);
    __asm__("" : "+x"(v));
    return v;
  }

  // Frame d[lane] of the 16 frames a, b.
  static FVec pick(__m256 a, __m256 b, __m256i d) {
    const __m256 inB = _mm256_castsi256_ps(_mm256_cmpgt_epi32(d, _mm256_set1_epi32(7)));
    return FVec(
        _mm256_blendv_ps(_mm256_permutevar8x32_ps(a, d), _mm256_permutevar8x32_ps(b, d), inB));
  }
};

namespace avx2 {
#include "engine/InterpolatorFormulas.h"
#include "engine/LaneKernels.h"
}  // namespace avx2

struct FourLanes::Division : avx2::FusedDivisionOf<FourLanes> {};

using Four = avx2::LaneKernels<FourLanes>;
using Eight = avx2::LaneKernels<EightFloatLanes>;

constexpr KernelTable kAvx2{
    InstructionSet::Avx2,
    {{&Eight::entry<Eight::Linear, false>, &Eight::entry<Eight::Linear, true>},
     {&Four::entry<Four::Cubic, false>, &Four::entry<Four::Cubic, true>},
     {&Four::entry<Four::Quintic, false>, &Four::entry<Four::Quintic, true>}}};

}  // namespace

#pragma GCC pop_options

const KernelTable* avx2Kernels() { return &kAvx2; }

#else
const KernelTable* avx2Kernels() { return nullptr; }
#endif
