// SPDX-License-Identifier: ISC
// One-off check, not part of the test run: the interpolators' two-operation division against true
// division, bit for bit (zero signs included), for every divisor the kernels use, over hundreds
// of millions of dividends: the quintic's t - j for t in [2, 3) with random and with edge
// fractions, the cubic's differences of two float taps, and doubles of any exponent.
// Usage: fused_division_check [millions of random dividends per divisor and kind, default 100]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/FusedDivision.h"

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define DRONES_FMA_TARGET __attribute__((target("fma")))
#else
#define DRONES_FMA_TARGET
#endif

struct Random {
  uint64_t state;
  uint64_t next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state ^ (state >> 29);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1), 53 bits
};

// Mismatches of fma(a, hi, a * lo) against a / d over `count` dividends from `dividend`.
template <int D, class Dividend>
DRONES_FMA_TARGET uint64_t mismatches(Dividend dividend, uint64_t count, const char* kind) {
  constexpr Reciprocal r = reciprocalOf(D);
  uint64_t bad = 0;
  for (uint64_t n = 0; n < count; ++n) {
    const double a = dividend(n);
    const double fused = __builtin_fma(a, r.hi, a * r.lo);
    const double exact = a / static_cast<double>(D);
    const bool bothNaN = std::isnan(fused) && std::isnan(exact);
    if (std::memcmp(&fused, &exact, sizeof fused) != 0 && !bothNaN) {
      if (bad < 5) std::printf("  %s / %d: %a gives %a, not %a\n", kind, D, a, fused, exact);
      ++bad;
    }
  }
  return bad;
}

template <int D>
uint64_t checkDivisor(uint64_t millions) {
  const uint64_t count = millions * 1000000;
  Random random{0x9e3779b97f4a7c15u * static_cast<uint64_t>(D + 100)};
  uint64_t bad = 0;
  // Zeros of both signs, and the exact quotients t - j = multiples of the divisor.
  bad += mismatches<D>(
      [](uint64_t n) {
        return n == 0 ? 0.0 : n == 1 ? -0.0 : static_cast<double>(D) * (static_cast<double>(n) - 5);
      },
      12, "zero or exact");
  // t - j with t = 2 + f, f random with all 53 bits.
  bad += mismatches<D>([&](uint64_t n) { return 2.0 + random.unit() - static_cast<double>(n % 6); },
                       count, "t - j");
  // t - j at the edges: f a small or large multiple of 2^-51, t as the kernel forms it from a
  // position p and its integer part i.
  bad += mismatches<D>(
      [&](uint64_t n) {
        const double f = (n & 1) ? static_cast<double>(n >> 1) * 0x1p-51
                                 : 1.0 - static_cast<double>((n >> 1) + 1) * 0x1p-51;
        return 2.0 + f - static_cast<double>(n % 6);
      },
      count / 4, "edge t - j");
  bad += mismatches<D>(
      [&](uint64_t n) {
        const double p = static_cast<double>(n % 200000) * 4096.0 + random.unit() * 4096.0;
        const auto i = static_cast<int32_t>(p);
        return p + 2.0 - static_cast<double>(i) - static_cast<double>(n % 6);
      },
      count / 4, "position t - j");
  // The cubic's y3 - y0 of two float taps.
  bad += mismatches<D>(
      [&](uint64_t) {
        const uint32_t bits[2] = {static_cast<uint32_t>(random.next()),
                                  static_cast<uint32_t>(random.next())};
        float y[2];
        std::memcpy(y, bits, sizeof y);
        if (!std::isfinite(y[0]) || !std::isfinite(y[1])) return 0.0;
        return static_cast<double>(y[1]) - static_cast<double>(y[0]);
      },
      count, "float difference");
  // Any double of a moderate exponent.
  bad += mismatches<D>(
      [&](uint64_t) {
        const int exponent = static_cast<int>(random.next() % 400) - 200;
        const double a = std::ldexp(0.5 + 0.5 * random.unit(), exponent);
        return (random.next() & 1) ? a : -a;
      },
      count / 4, "wide");
  std::printf("divisor %4d: %llu mismatches\n", D, static_cast<unsigned long long>(bad));
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t millions = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  if (millions == 0) {
    std::fprintf(stderr, "fused_division_check: not a count of millions: %s\n", argv[1]);
    return 2;
  }
#if defined(__x86_64__) && defined(__GNUC__)
  if (!__builtin_cpu_supports("fma")) {
    std::fprintf(stderr, "fused_division_check: this processor has no fused multiply-add\n");
    return 2;
  }
#endif
  uint64_t bad = 0;
  bad += checkDivisor<3>(millions);
  bad += checkDivisor<6>(millions);
  bad += checkDivisor<12>(millions);
  bad += checkDivisor<-12>(millions);
  bad += checkDivisor<24>(millions);
  bad += checkDivisor<-24>(millions);
  bad += checkDivisor<-5>(millions);
  bad += checkDivisor<40>(millions);
  std::printf("%llu dividends per divisor, %s\n",
              static_cast<unsigned long long>(millions * 1000000 * 11 / 4),
              bad == 0 ? "every quotient has the bits of a true division" : "MISMATCHES");
  return bad == 0 ? 0 : 1;
}
