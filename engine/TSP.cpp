#include "TSP.h"

#include <cmath>
#include <limits>

#include "ProcessRandom.h"
#include "TampuraString.h"

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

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
  speed.store(percent, relaxed);
  timeScale.store(static_cast<float>(percent) * 0.01f, relaxed);
}

void TSP::setFuzz(float amount) {
  fuzzAmount.store(amount, relaxed);
  fuzzChanged.store(true, relaxed);
  fuzz.store(amount * 250.0f, relaxed);
}

void TSP::setSampleRate(double hz) { sampleRate.store(truncateToInt32(hz), relaxed); }

void TSP::scheduleRecompute() {
  const float scale = timeScale.load(relaxed);
  const auto rate = static_cast<float>(sampleRate.load(relaxed));
  const float fuzzMs = fuzz.load(relaxed);
  // Frames of a span in ms, multiplied in this order in single precision.
  const auto frames = [&](float ms) { return truncateToInt32(ms * scale * rate * 0.001f); };

  // Sums in 64 bits: five gaps cannot overflow them.
  int64_t gapsOn[kStringCount];
  int64_t sum = 0;
  for (int32_t i = 0; i < kStringCount; ++i) {
    gapsOn[i] = on[i].load(relaxed) ? gaps[i].load(relaxed) : 0;
    sum += gapsOn[i];
  }
  const int32_t totalMs = truncateToInt32(static_cast<double>(sum));
  total.store(totalMs, relaxed);
  fuzzChanged.store(false, relaxed);
  starts[0].store(0, relaxed);

  float accumulated = 0.0f;
  int64_t before = gapsOn[0];
  for (int32_t i = 1; i < kStringCount; ++i) {
    const float r = displacement(fuzzMs);
    accumulated += r;
    starts[i].store(frames(r + static_cast<float>(before)), relaxed);
    before += gapsOn[i];
  }
  cycleLength.store(frames(static_cast<float>(totalMs) + accumulated), relaxed);
}

void TSP::advance() {
  const int64_t cycle = cycleLength.load(relaxed);
  if (cycle == 0) return;
  // In 64 bits: a start point near the end of the 32-bit range plus a block must not overflow.
  const int64_t frames = blockSize.load(relaxed);
  const int64_t at = position.load(relaxed);
  for (int32_t i = 0; i < kStringCount; ++i) {
    const int64_t s = starts[i].load(relaxed);
    if (on[i].load(relaxed) && s <= at && at < s + frames) {
      voices[i]->pluck();
      break;
    }
  }
  const int64_t next = (at + frames) % cycle;
  position.store(static_cast<int32_t>(next), relaxed);

  const float fuzzMs = fuzz.load(relaxed);
  if (next < frames && fuzzMs > 2.0f) {
    scheduleRecompute();  // new displacements for the next cycle
  } else if (fuzzMs == 0.0f && fuzzChanged.load(relaxed)) {
    scheduleRecompute();  // the fuzz was switched off: drop the old displacements
  }
}
