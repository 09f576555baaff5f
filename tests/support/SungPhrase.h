// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <utility>
#include <vector>

namespace fixtures {

// A voice singing `notes` (cents above Sa, seconds) on Sa = saHz: seven harmonics falling off
// as 1/h, with a vibrato of 15 cents at 5.5 Hz, at `rate` Hz.
inline std::vector<float> sungPhrase(double saHz,
                                     const std::vector<std::pair<double, double>>& notes,
                                     double rate = 48000.0) {
  const double pi = std::acos(-1.0);
  std::vector<float> voice;
  double phase = 0.0;
  for (const auto& [cents, seconds] : notes) {
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
      const double vibrato = 15.0 * std::sin(2.0 * pi * 5.5 * i / rate);
      phase += 2.0 * pi * saHz * std::pow(2.0, (cents + vibrato) / 1200.0) / rate;
      double s = 0.0;
      for (int h = 1; h < 8; ++h) s += std::sin(h * phase) / h;
      voice.push_back(static_cast<float>(0.2 * s));
    }
  }
  return voice;
}

}  // namespace fixtures
