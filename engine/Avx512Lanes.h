// SPDX-License-Identifier: ISC
// The lanes of the AVX-512 kernels: eight frames per vector, taps from a 16-frame window of the
// sample by permutes or gathered. No include guard, on purpose: Avx512Kernels.cpp includes it
// inside its target region, after the instruction set's intrinsics, and a test includes it after
// portable versions of the same intrinsics, so that the very code of these lanes also runs on
// processors without AVX-512. Render thread.

struct EightLanes {
  static constexpr int width = 8;
  static constexpr int groups = 2;
  using Vec = double __attribute__((vector_size(64)));
  using FVec = float __attribute__((vector_size(32)));
  using Index = int32_t __attribute__((vector_size(32)));
  struct Division;

  static Vec broadcast(double x) { return Vec(_mm512_set1_pd(x)); }
  static Vec fma(const Vec& a, const Vec& b, const Vec& c) {
    return Vec(_mm512_fmadd_pd(__m512d(a), __m512d(b), __m512d(c)));
  }

  static constexpr bool closedForm = true;
  static Vec run(double start, double increment, int g) {
    const Vec n = Vec(_mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7)) + static_cast<double>(g * width);
    return fma(n, broadcast(increment), broadcast(start));
  }

  static void index(const Vec& p, Index& i, Vec& di) {
    const __m256i index = _mm512_cvttpd_epi32(__m512d(p));
    i = Index(index);
    di = Vec(_mm512_cvtepi32_pd(index));
  }

  static FVec toFloat(const Vec& v) { return FVec(_mm512_cvtpd_ps(__m512d(v))); }

  // The 16 frames from lane 0's index hold every lane's taps when the lanes lie close together
  // (steps up to about 1.28) and the region goes on for 16 frames: each tap is then one permute
  // of that window. Otherwise each tap is gathered.
  static bool inWindow(const Index& i, int32_t limit, int taps) {
    return i[width - 1] - i[0] + taps <= 16 && limit - i[0] >= 16;
  }

  template <int N>
  static void taps(const float* x, const Index& i, int32_t limit, Vec (&y)[N]) {
    const __m256i index = __m256i(i);
    if (inWindow(i, limit, N)) {
      const __m512d lo = _mm512_cvtps_pd(_mm256_loadu_ps(x + i[0]));
      const __m512d hi = _mm512_cvtps_pd(_mm256_loadu_ps(x + i[0] + 8));
      const __m512i offset =
          _mm512_cvtepi32_epi64(_mm256_sub_epi32(index, _mm256_set1_epi32(i[0])));
#pragma GCC unroll 6
      for (int m = 0; m < N; ++m)
        y[m] = Vec(_mm512_permutex2var_pd(lo, _mm512_add_epi64(offset, _mm512_set1_epi64(m)), hi));
    } else {
#pragma GCC unroll 6
      for (int m = 0; m < N; ++m) y[m] = Vec(_mm512_cvtps_pd(_mm256_i32gather_ps(x + m, index, 4)));
    }
  }

  static void taps2(const float* x, const Index& i, int32_t limit, FVec (&y)[2]) {
    const __m256i index = __m256i(i);
    if (inWindow(i, limit, 2)) {
      const __m256 lo = _mm256_loadu_ps(x + i[0]);
      const __m256 hi = _mm256_loadu_ps(x + i[0] + 8);
      const __m256i offset = _mm256_sub_epi32(index, _mm256_set1_epi32(i[0]));
      y[0] = FVec(_mm256_permutex2var_ps(lo, offset, hi));
      y[1] = FVec(_mm256_permutex2var_ps(lo, _mm256_add_epi32(offset, _mm256_set1_epi32(1)), hi));
    } else {
      y[0] = FVec(_mm256_i32gather_ps(x, index, 4));
      y[1] = FVec(_mm256_i32gather_ps(x + 1, index, 4));
    }
  }

  static FVec loadFloats(const float* x) { return FVec(_mm256_loadu_ps(x)); }
  static void storeFloats(float* out, const FVec& v) { _mm256_storeu_ps(out, __m256(v)); }
};
