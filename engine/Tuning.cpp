// SPDX-License-Identifier: ISC
#include "engine/Tuning.h"

#include <cmath>

// Turns a pitch offset into a frequency ratio, 2.0 for 12 semitones, and computes it once per
// notification for all listeners.
float Tuning::factorOf(int16_t semitones, float cents, int16_t tenths) {
  const double offset = semitones + static_cast<double>(cents) * 0.01 + tenths * 0.001;
  return static_cast<float>(std::pow(2.0, offset / 12.0));
}

void Tuning::notify() const {
  const float f = factor();
  for (TuningListener* listener : listeners) listener->tuningChanged(f);
}
