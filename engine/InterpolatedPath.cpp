#include "InterpolatedPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FusedDivision.h"
#include "Interpolators.h"

namespace {

// A step so long that the position is still past the end after going back by one region
// length: it is folded into the region (one pass is used up, as for any jump back).
[[gnu::noinline]] double foldLongStep(double next, const PlaybackRegion& r) {
  next = r.beginFrame + std::fmod(next - r.beginFrame, static_cast<double>(r.length()));
  return next < r.endFrame ? next : r.beginFrame;
}

// Adds the step to the position, going back to begin when the end is passed and a pass is
// left. False when the voice ends instead; the position is then left as it was.
inline bool advance(double& position, double step, const PlaybackRegion& r, BlockCursor& c) {
  double next = position + step;
  if (next >= r.endFrame) {
    if (!c.passLeft()) return false;
    next = next + r.beginFrame - r.endFrame;
    --c.loopCount;
    if (next >= r.endFrame) next = foldLongStep(next, r);
  }
  position = next;
  return true;
}

// The taps of an output at frame index i: straight from the sample, or, where they reach past
// the end of the region, read circularly into `tail`.
template <int32_t Reach>
const float* readTaps(const float* x, int32_t i, const PlaybackRegion& r, float* tail) {
  if (i < r.endMinus[Reach]) return x + i;
  for (int32_t m = 0; m <= Reach; ++m) tail[m] = x[r.tap(i, m)];
  return tail;
}

// ---------------------------------------------------------------------------------------------
// Linear and cubic: one frame after the other.

// Each takes what the frame's position gives (the fraction, or t) and the frame's taps.
struct Linear {
  static constexpr int32_t reach = 1;
  static float at(double p, int32_t i) { return linearFraction(p, i); }
  static float interpolate(float f, const float* y) { return interpolateLinear(f, y); }
};

struct Cubic {
  static constexpr int32_t reach = 3;
  static double at(double p, int32_t i) { return cubicT(p, i); }
  static float interpolate(double t, const float* y) { return interpolateCubic(t, y); }
};

template <class Interpolator, bool Stereo>
void interpolateEachFrame(const BlockChannels& ch, uint32_t frames, double step,
                          const PlaybackRegion& r, BlockCursor& c) {
  constexpr int32_t reach = Interpolator::reach;
  double position = c.position;
  for (uint32_t k = 0; k < frames; ++k) {
    const double p = position;
    if (!advance(position, step, r, c)) {
      stopAtEnd(ch, Stereo, k, frames, r, c);
      return;
    }
    const auto i = static_cast<int32_t>(p);
    const auto at = Interpolator::at(p, i);
    float tail[reach + 1];
    ch.out[0][k] = Interpolator::interpolate(at, readTaps<reach>(ch.in[0], i, r, tail));
    if constexpr (Stereo)
      ch.out[1][k] = Interpolator::interpolate(at, readTaps<reach>(ch.in[1], i, r, tail));
  }
  c.position = position;
}

// ---------------------------------------------------------------------------------------------
// Quintic: several frames at a time, one frame per vector lane, with the same operations as for
// one frame.

constexpr int32_t kQuinticReach = 5;
constexpr int32_t kQuinticTaps = kQuinticReach + 1;

using Floats = float __attribute__((vector_size(16)));
using FloatPair = float __attribute__((vector_size(8)));

inline Floats load4(const float* x) {
  Floats v;
  std::memcpy(&v, x, sizeof v);
  return v;
}

inline FloatPair load2(const float* x) {
  FloatPair v;
  std::memcpy(&v, x, sizeof v);
  return v;
}

// Two frames per vector, divided by the processor's divider: any processor.
struct TwoLanes {
  static constexpr int width = 2;
  using Vec = double __attribute__((vector_size(16)));
  using Index = int32_t __attribute__((vector_size(8)));
  using Division = ExactDivision;

  // taps[k] = tap k of each lane, from the six taps at x + i[lane].
  static void gather(const float* x, const int32_t* i, Vec (&taps)[kQuinticTaps]) {
    const Floats a = load4(x + i[0]), b = load4(x + i[1]);
    const Floats t01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Floats t23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Floats t45 =
        __builtin_shufflevector(load2(x + i[0] + 4), load2(x + i[1] + 4), 0, 2, 1, 3);
    const Floats* rows[3] = {&t01, &t23, &t45};
    for (int k = 0; k < 6; k += 2) {
      const Floats& row = *rows[k / 2];
      taps[k] = __builtin_convertvector(__builtin_shufflevector(row, row, 0, 1), Vec);
      taps[k + 1] = __builtin_convertvector(__builtin_shufflevector(row, row, 2, 3), Vec);
    }
  }

  // `width` positions from `next` on, one step apart; `next` moves past them.
  static void advance(double& next, double step, Vec& p) {
    const double a = next, b = a + step;
    next = b + step;
    p = Vec{a, b};
  }

  // The frame indexes i of positions p, and t = p + 2 - i.
  static void split(const Vec& p, int32_t (&i)[width], Vec& t) {
    const Index index = __builtin_convertvector(p, Index);
    std::memcpy(i, &index, sizeof i);
    t = p + 2.0 - __builtin_convertvector(index, Vec);
  }

  static void store(float* out, const Vec& sum) {
    const FloatPair f = __builtin_convertvector(sum, FloatPair);
    std::memcpy(out, &f, sizeof f);
  }
};

template <class Lanes>
struct QuinticLanes {
  using Vec = typename Lanes::Vec;
  static constexpr int width = Lanes::width;

  // One channel of `width` frames at frame indexes i, which grow from lane to lane.
  static void renderChannel(const float* x, float* out, const int32_t* i,
                            const QuinticWeightsOf<Vec>& w, const PlaybackRegion& r) {
    Vec tap[kQuinticTaps];
    if (i[width - 1] < r.endMinus[kQuinticReach]) {
      Lanes::gather(x, i, tap);
    } else {  // taps past the end of the region, read circularly into rows of their own
      float rows[width * kQuinticTaps];
      int32_t row[width];
      for (int32_t lane = 0; lane < width; ++lane) {
        for (int32_t m = 0; m < kQuinticTaps; ++m)
          rows[lane * kQuinticTaps + m] = x[r.tap(i[lane], m)];
        row[lane] = lane * kQuinticTaps;
      }
      Lanes::gather(rows, row, tap);
    }
    Vec sum = tap[0] * w.w[0];
    sum = sum + tap[1] * w.w[1];
    sum = sum + tap[2] * w.w[2];
    sum = sum + tap[3] * w.w[3];
    sum = sum + tap[4] * w.w[4];
    sum = sum + tap[5] * w.w[5];
    Lanes::store(out, sum);
  }

  // Frames per run: a few vectors' worth.
  static constexpr int groups = 4;
  static constexpr uint32_t runFrames = groups * width;

  // `runFrames` frames at positions p, all of whose steps stay inside the region: first the
  // weights of all of them, then the sums, so that each loop keeps few values live.
  template <bool Stereo>
  static void run(const BlockChannels& ch, uint32_t k, const Vec (&p)[groups],
                  const PlaybackRegion& r) {
    QuinticWeightsOf<Vec> w[groups];
    int32_t i[groups][width];
    for (int g = 0; g < groups; ++g) {
      Vec t;
      Lanes::split(p[g], i[g], t);
      w[g] = quinticWeights<Vec, typename Lanes::Division>(t);
    }
    for (int g = 0; g < groups; ++g) {
      renderChannel(ch.in[0], ch.out[0] + k + g * width, i[g], w[g], r);
      if constexpr (Stereo) renderChannel(ch.in[1], ch.out[1] + k + g * width, i[g], w[g], r);
    }
  }
};

// One frame at position p.
template <bool Stereo>
void quinticFrame(const BlockChannels& ch, uint32_t k, double p, const PlaybackRegion& r) {
  const auto i = static_cast<int32_t>(p);
  const QuinticWeights w = quinticWeights(quinticT(p, i));
  float tail[kQuinticReach + 1];
  ch.out[0][k] = interpolateQuintic(w.w, readTaps<kQuinticReach>(ch.in[0], i, r, tail));
  if constexpr (Stereo)
    ch.out[1][k] = interpolateQuintic(w.w, readTaps<kQuinticReach>(ch.in[1], i, r, tail));
}

// Runs of frames as long as the last step of a run stays below the end of the region (the
// positions only grow, so then all the run's steps do); frame by frame near the end of the
// region and of the block.
template <class Lanes, bool Stereo>
void interpolateQuintic(const BlockChannels& ch, uint32_t frames, double step,
                        const PlaybackRegion& r, BlockCursor& c) {
  using Run = QuinticLanes<Lanes>;
  using Vec = typename Lanes::Vec;
  double position = c.position;
  uint32_t k = 0;
  while (k < frames) {
    if (frames - k >= Run::runFrames) {
      Vec p[Run::groups];
      double next = position;
      for (Vec& v : p) Lanes::advance(next, step, v);
      if (next < r.endFrame) {
        Run::template run<Stereo>(ch, k, p, r);
        position = next;
        k += Run::runFrames;
        continue;
      }
    }
    const double p = position;
    if (!advance(position, step, r, c)) {
      stopAtEnd(ch, Stereo, k, frames, r, c);
      return;
    }
    quinticFrame<Stereo>(ch, k, p, r);
    ++k;
  }
  c.position = position;
}

#ifdef DRONES_FUSED_DIVISION
#pragma GCC push_options
#pragma GCC target("avx2,fma")

// Four frames per vector, on processors with AVX2 and fused multiply-add.
struct FourLanes {
  static constexpr int width = 4;
  using Vec = double __attribute__((vector_size(32)));
  using Division = FusedDivision;

  // taps[k] = tap k of each lane, from the six taps at x + i[lane]: a 4 x 4 transposition of
  // taps 0 ... 3 and a 4 x 2 one of taps 4 and 5.
  static void gather(const float* x, const int32_t* i, Vec (&taps)[kQuinticTaps]) {
    const float* y0 = x + i[0];
    const float* y1 = x + i[1];
    const float* y2 = x + i[2];
    const float* y3 = x + i[3];
    const __m128 r0 = _mm_loadu_ps(y0), r1 = _mm_loadu_ps(y1);
    const __m128 r2 = _mm_loadu_ps(y2), r3 = _mm_loadu_ps(y3);
    const __m128 lo01 = _mm_unpacklo_ps(r0, r1), lo23 = _mm_unpacklo_ps(r2, r3);
    const __m128 hi01 = _mm_unpackhi_ps(r0, r1), hi23 = _mm_unpackhi_ps(r2, r3);
    const __m128 e01 = _mm_unpacklo_ps(load2ps(y0 + 4), load2ps(y1 + 4));
    const __m128 e23 = _mm_unpacklo_ps(load2ps(y2 + 4), load2ps(y3 + 4));
    taps[0] = Vec(_mm256_cvtps_pd(_mm_movelh_ps(lo01, lo23)));
    taps[1] = Vec(_mm256_cvtps_pd(_mm_movehl_ps(lo23, lo01)));
    taps[2] = Vec(_mm256_cvtps_pd(_mm_movelh_ps(hi01, hi23)));
    taps[3] = Vec(_mm256_cvtps_pd(_mm_movehl_ps(hi23, hi01)));
    taps[4] = Vec(_mm256_cvtps_pd(_mm_movelh_ps(e01, e23)));
    taps[5] = Vec(_mm256_cvtps_pd(_mm_movehl_ps(e23, e01)));
  }

  // `width` positions from `next` on, one step apart; `next` moves past them.
  static void advance(double& next, double step, Vec& p) {
    const double a = next, b = a + step, c = b + step, d = c + step;
    next = d + step;
    p = Vec(_mm256_setr_pd(a, b, c, d));
  }

  // The frame indexes i of positions p, and t = p + 2 - i.
  static void split(const Vec& p, int32_t (&i)[width], Vec& t) {
    const __m128i index = _mm256_cvttpd_epi32(__m256d(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(i), index);
    t = p + 2.0 - Vec(_mm256_cvtepi32_pd(index));
  }

  static void store(float* out, const Vec& sum) {
    _mm_storeu_ps(out, _mm256_cvtpd_ps(__m256d(sum)));
  }

private:
  static __m128 load2ps(const float* x) {
    double two;
    std::memcpy(&two, x, sizeof two);
    return _mm_castpd_ps(_mm_set_sd(two));
  }
};

// Everything the fused quintic calls is compiled into it, for these processors.
template <bool Stereo>
[[gnu::flatten]] void interpolateQuinticFused(const BlockChannels& ch, uint32_t frames, double step,
                                              const PlaybackRegion& r, BlockCursor& c) {
  interpolateQuintic<FourLanes, Stereo>(ch, frames, step, r, c);
}

#pragma GCC pop_options

#endif

template <bool Stereo>
void interpolateLayout(InterpolationQuality quality, const BlockChannels& ch, uint32_t frames,
                       double step, const PlaybackRegion& r, BlockCursor& c,
                       [[maybe_unused]] InstructionSet instructions) {
  switch (quality) {
    case InterpolationQuality::Correct:
      interpolateEachFrame<Cubic, Stereo>(ch, frames, step, r, c);
      return;
    case InterpolationQuality::High:
#ifdef DRONES_FUSED_DIVISION
      if (instructions == InstructionSet::Detect && fusedDivisionAvailable()) {
        interpolateQuinticFused<Stereo>(ch, frames, step, r, c);
        return;
      }
#endif
      interpolateQuintic<TwoLanes, Stereo>(ch, frames, step, r, c);
      return;
    default:  // Medium, and any value the engine does not know
      interpolateEachFrame<Linear, Stereo>(ch, frames, step, r, c);
      return;
  }
}

}  // namespace

void interpolateBlock(InterpolationQuality quality, bool stereo, const BlockChannels& ch,
                      uint32_t frames, double step, const PlaybackRegion& r, BlockCursor& c,
                      InstructionSet instructions) {
  if (stereo)
    interpolateLayout<true>(quality, ch, frames, step, r, c, instructions);
  else
    interpolateLayout<false>(quality, ch, frames, step, r, c, instructions);
}
