// SPDX-License-Identifier: ISC
#include "lv2/TempoSync.h"

#include <algorithm>
#include <cmath>

// Carries the host's beat between its position events and turns gaps and beats into cycle terms.
// take corrects the carried beat, advance moves it on by the frames passed, and a beat more than
// 0.001 off, or the start of rolling, leaves a jump for takeJump. Missing or non-finite fields
// keep their old value, as does a tempo outside 1 to 1000.
bool TempoSync::take(const Position& position) {
  bool tempoChanged = false;
  if (position.beatsPerMinute && std::isfinite(*position.beatsPerMinute) &&
      *position.beatsPerMinute >= 1.0 && *position.beatsPerMinute <= 1000.0 &&
      *position.beatsPerMinute != beatsPerMinute) {
    beatsPerMinute = *position.beatsPerMinute;
    tempoChanged = true;
  }
  const bool wasRolling = rolling();
  if (position.speed && std::isfinite(*position.speed)) speed = *position.speed;
  if (position.beat && std::isfinite(*position.beat)) {
    // A position where the running beat would not be is a jump (a locate, a loop).
    if (!beatKnown || std::fabs(*position.beat - beat) > 1e-3) jumped = true;
    beat = *position.beat;
    beatKnown = true;
  }
  if (rolling() && !wasRolling) jumped = true;
  return tempoChanged;
}

void TempoSync::advance(uint32_t frames, double rate) {
  if (rolling() && hasTempo() && rate > 0.0) beat = beatAhead(frames, rate);
}

int32_t TempoSync::beatsOfGap(int32_t gapMs, int32_t speedPercent, double beatMs) {
  if (speedPercent <= 0 || !(beatMs > 0.0)) return 1;
  // At 50 percent a gap of 1200 ms lasts 2400 ms, four beats of 600 ms.
  const double scaled = static_cast<double>(gapMs) * 100.0 / speedPercent;
  return static_cast<int32_t>(std::clamp(std::round(scaled / beatMs), 1.0, 1000.0));
}

int32_t TempoSync::cyclePosition(double beat, int32_t cycleBeats, int32_t cycleLength) {
  if (cycleBeats <= 0 || cycleLength <= 0 || !std::isfinite(beat)) return 0;
  double inCycle = std::fmod(beat, static_cast<double>(cycleBeats));
  // fmod keeps the sign: beat -1 in a cycle of 8 becomes 7.
  if (inCycle < 0.0) inCycle += cycleBeats;
  const auto frames = static_cast<int64_t>(inCycle / cycleBeats * cycleLength);
  return static_cast<int32_t>(std::clamp<int64_t>(frames, 0, cycleLength - 1));
}
