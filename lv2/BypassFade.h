// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <cstdint>

// The drone's share of the output as the host's bypass switch (the lv2:enabled port) sets it:
// it fades out over about 20 ms when the host bypasses the plug-in, and in again when the host
// enables it, in a straight line from frame to frame. Render thread.
class BypassFade {
public:
  static constexpr double kFadeSeconds = 0.02;

  void prepare(double rate) {
    const double frames = std::round(rate * kFadeSeconds);
    step = frames >= 1.0 ? static_cast<float>(1.0 / frames) : 1.0f;
  }

  void setEnabled(bool enabled) { target = enabled ? 1.0f : 0.0f; }

  bool fullyOn() const { return gain == 1.0f && target == 1.0f; }
  bool fullyOff() const { return gain == 0.0f && target == 0.0f; }

  // The factor of the next frame.
  float next() {
    if (gain < target) gain = gain + step < target ? gain + step : target;
    else if (gain > target) gain = gain - step > target ? gain - step : target;
    return gain;
  }

private:
  float gain = 1.0f;
  float target = 1.0f;
  float step = 1.0f;
};
