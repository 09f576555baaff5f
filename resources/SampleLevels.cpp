#include "SampleLevels.h"

#include <cmath>
#include <limits>

void normalisePeak(StereoSample& sample, double peakDb) {
  double peak = 0.0;
  for (const auto* channel : {&sample.left, &sample.right}) {
    for (double v : *channel) peak = std::max(peak, std::abs(v));
  }
  const double gain = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
  constexpr double tiniest = std::numeric_limits<float>::min();
  for (auto* channel : {&sample.left, &sample.right}) {
    for (double& v : *channel) {
      v *= gain;
      if (std::abs(v) < tiniest) v = 0.0;
    }
  }
}
