// SPDX-License-Identifier: ISC
#include "engine/TSP.h"

#include <cmath>
#include <limits>

#include "engine/ProcessRandom.h"
#include "engine/TampuraString.h"

namespace {

// Truncates toward zero; values outside the 32-bit range stop at its ends and NaN gives 0, so
// extreme gaps or rates cannot make the conversion undefined.
int32_t truncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

// A displacement in [-fuzz, +fuzz) ms, in steps of 2/65537 of the fuzz.
float displacement(float fuzzMs) {
  if (fuzzMs == 0.0f) return 0.0f;
  const int32_t k = ProcessRandom::next() % 65537;
  return (static_cast<float>(k) * 3.0517112e-5f - 1.0f) * fuzzMs;
}

}  // namespace

TSP::TSP(TampuraString (&strings)[kStringCount]) {
  for (int32_t i = 0; i < kStringCount; ++i) voices[i] = &strings[i];
}

void TSP::setSpeed(int32_t percent) {
  speed.set(percent);
  timeScale.set(static_cast<float>(percent) * 0.01f);
}

void TSP::setFuzz(float amount) {
  fuzzAmount.set(amount);
  fuzzChanged.set(true);
  fuzz.set(amount * 250.0f);
}

void TSP::setSampleRate(double hz) { sampleRate.set(truncateToInt32(hz)); }

void TSP::scheduleRecompute() {
  const float scale = timeScale.get();
  const auto rate = static_cast<float>(sampleRate.get());
  const float fuzzMs = fuzz.get();
  // Frames of a span in ms, multiplied in this order in single precision.
  const auto frames = [&](float ms) { return truncateToInt32(ms * scale * rate * 0.001f); };

  // Sums in 64 bits: five gaps cannot overflow them.
  int64_t gapsOn[kStringCount];
  int64_t sum = 0;
  for (int32_t i = 0; i < kStringCount; ++i) {
    gapsOn[i] = on[i].get() ? gaps[i].get() : 0;
    sum += gapsOn[i];
  }
  const int32_t totalMs = truncateToInt32(static_cast<double>(sum));
  total.set(totalMs);
  fuzzChanged.set(false);
  starts[0].set(0);

  float accumulated = 0.0f;
  int64_t before = gapsOn[0];
  for (int32_t i = 1; i < kStringCount; ++i) {
    const float r = displacement(fuzzMs);
    accumulated += r;
    starts[i].set(frames(r + static_cast<float>(before)));
    before += gapsOn[i];
  }
  cycleLength.set(frames(static_cast<float>(totalMs) + accumulated));
}

void TSP::advance() {
  const int64_t cycle = cycleLength.get();
  if (cycle == 0) return;
  // In 64 bits: a start point near the end of the 32-bit range plus a block must not overflow.
  const int64_t frames = blockSize.get();
  const int64_t at = position.get();
  for (int32_t i = 0; i < kStringCount; ++i) {
    const int64_t s = starts[i].get();
    if (on[i].get() && s <= at && at < s + frames) {
      voices[i]->pluck();
      break;
    }
  }
  const int64_t next = (at + frames) % cycle;
  position.set(static_cast<int32_t>(next));

  const float fuzzMs = fuzz.get();
  if (next < frames && fuzzMs > 2.0f) {
    scheduleRecompute();  // new displacements for the next cycle
  } else if (fuzzMs == 0.0f && fuzzChanged.get()) {
    scheduleRecompute();  // the fuzz was switched off: drop the old displacements
  }
}
