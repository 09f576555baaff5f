// SPDX-License-Identifier: ISC
// The kernels for any processor: two frames per vector (SSE2 on x86-64), quotients from the
// divider.
#include <cstdint>
#include <cstring>

#include "engine/FrameByFrame.h"
#include "engine/PositionRuns.h"
#include "engine/InstructionSetKernels.h"

namespace {

using Floats = float __attribute__((vector_size(16)));
using FloatPair = float __attribute__((vector_size(8)));

// Copying through memcpy allows any alignment, which the taps need because they start at an
// arbitrary frame.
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

// The lane policy that LaneKernels is instantiated with: it supplies the vector types and the
// loads, stores and conversions for two output frames at a time.
struct TwoLanes {
  static constexpr int width = 2;
  static constexpr int groups = 4;
  using Vec = double __attribute__((vector_size(16)));
  using FVec = FloatPair;
  using Index = int32_t __attribute__((vector_size(8)));
  using Division = ExactDivision;

  static constexpr bool closedForm = false;
  // Steps serially, one rounded addition per frame, so the positions have the same bits as a loop
  // that adds the step frame by frame. From next = 10 and step 1.5 the lanes get 10 and 11.5, and
  // next becomes 13.
  static Vec positions(double& next, double step) {
    const double a = next, b = a + step;
    next = b + step;
    return Vec{a, b};
  }

  // The conversion truncates, which equals the floor for positions that are not negative: 7.75
  // gives index 7 and di 7.0, leaving 0.75 as the fraction.
  static void index(const Vec& p, Index& i, Vec& di) {
    i = __builtin_convertvector(p, Index);
    di = __builtin_convertvector(i, Vec);
  }

  static FVec toFloat(const Vec& v) { return __builtin_convertvector(v, FVec); }

  // y[m] = tap m of each lane.
  template <int N>
  static void taps(const float* x, const Index& i, int32_t, Vec (&y)[N]) {
    // Loads four neighbouring frames per lane and transposes them: a0..a3 and b0..b3 become a0 b0
    // a1 b1 and a2 b2 a3 b3, whose halves are the taps. y[0] to y[3] are always written, so N must
    // be at least 4.
    const Floats a = load4(x + i[0]), b = load4(x + i[1]);
    const Floats t01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Floats t23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    y[0] = __builtin_convertvector(__builtin_shufflevector(t01, t01, 0, 1), Vec);
    y[1] = __builtin_convertvector(__builtin_shufflevector(t01, t01, 2, 3), Vec);
    y[2] = __builtin_convertvector(__builtin_shufflevector(t23, t23, 0, 1), Vec);
    y[3] = __builtin_convertvector(__builtin_shufflevector(t23, t23, 2, 3), Vec);
    if constexpr (N == 6) {
      // Taps 4 and 5 are loaded as a pair, so no frame beyond the sixth tap is read.
      const Floats t45 =
          __builtin_shufflevector(load2(x + i[0] + 4), load2(x + i[1] + 4), 0, 2, 1, 3);
      y[4] = __builtin_convertvector(__builtin_shufflevector(t45, t45, 0, 1), Vec);
      y[5] = __builtin_convertvector(__builtin_shufflevector(t45, t45, 2, 3), Vec);
    }
  }

  // Linear neighbours stay in single precision, unlike the taps above, which are widened to
  // double.
  static void taps2(const float* x, const Index& i, int32_t, FVec (&y)[2]) {
    const FloatPair a = load2(x + i[0]), b = load2(x + i[1]);
    y[0] = __builtin_shufflevector(a, b, 0, 2);
    y[1] = __builtin_shufflevector(a, b, 1, 3);
  }

  static FVec loadFloats(const float* x) { return load2(x); }
  static void storeFloats(float* out, const FVec& v) { std::memcpy(out, &v, sizeof v); }
};

namespace portable {
#include "engine/InterpolatorFormulas.h"
#include "engine/LaneKernels.h"
}  // namespace portable

}  // namespace

// The formulas and kernels are included inside an unnamed namespace, so their instantiations stay
// local to this translation unit and the linker cannot merge them with ones built for another
// instruction set.
constexpr KernelTable portableKernels =
    portable::LaneKernels<TwoLanes>::table(InstructionSet::Portable);
