#pragma once

// Correctly rounded quotients by a small constant without the divider, whose throughput would
// otherwise bound the quintic interpolator. x86-64 processors with AVX2 and fused multiply-add
// only (built by GCC, whose target pragma compiles these functions for them while the rest of
// the program keeps the baseline instruction set): callers check fusedDivisionAvailable() first.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>

#define DRONES_FUSED_DIVISION 1

#pragma GCC push_options
#pragma GCC target("avx2,fma")

// q = a * y with y = 1/d rounded, then one correction by the exact remainder,
// q + (a - q * d) * y, both steps fused. With y correctly rounded this gives a / d correctly
// rounded (Markstein's theorem), so the result has the bits of a / d: four lanes at a time.
struct FusedDivision {
  template <int Divisor, class Quad>
  static void divide(const Quad& a, Quad& quotient) {
    static_assert(sizeof(Quad) == sizeof(__m256d));
    const __m256d y = _mm256_set1_pd(1.0 / Divisor);
    const __m256d q = _mm256_mul_pd(__m256d(a), y);
    const __m256d remainder = _mm256_fnmadd_pd(q, _mm256_set1_pd(Divisor), __m256d(a));
    quotient = Quad(_mm256_fmadd_pd(remainder, y, q));
  }
};

#pragma GCC pop_options

inline bool fusedDivisionAvailable() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#endif
