// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>

// The tampura's pluck cycle laid on the host's beat. What maps to what:
// - time:beatsPerMinute gives the beat; each switched-on string's gap, at the speed the ports
//   set, becomes the nearest whole number of beats (at least one), and the engine then runs at
//   speed 100 with those gaps, so a gap of 1200 ms at 100 BPM (600 ms a beat) is two beats;
// - while time:speed is not 0 (the transport rolls), the host's beat position (time:beat, or
//   time:bar x time:beatsPerBar + time:barBeat) places the cycle: the cycle starts, string 1
//   plucking, on every beat that is a whole multiple of the cycle's beats from beat 0;
// - without a tempo from the host, or with the switch off, the ports' gaps and speed apply.
// Render thread.
class TempoSync {
public:
  // One time:Position: the fields it has.
  struct Position {
    std::optional<double> beatsPerMinute;
    std::optional<double> speed;
    std::optional<double> beat;  // the beat at the event's frame
  };

  // A position at the start of the run; true when the tempo changed (or became known).
  bool take(const Position& position);
  // `frames` frames have passed at `rate` Hz.
  void advance(uint32_t frames, double rate);

  bool hasTempo() const { return beatsPerMinute > 0.0; }
  double beatMilliseconds() const { return 60000.0 / beatsPerMinute; }
  bool rolling() const { return speed != 0.0 && beatKnown; }
  // The beat `frames` frames from now at `rate` Hz (rolling only).
  double beatAhead(uint32_t frames, double rate) const {
    return beat + speed * frames * beatsPerMinute / (60.0 * rate);
  }
  // True once after the transport started or jumped: the cycle is to be placed at once.
  bool takeJump() {
    const bool was = jumped;
    jumped = false;
    return was;
  }

  // Whole beats, at least one, nearest to a gap of `gapMs` at `speedPercent`.
  static int32_t beatsOfGap(int32_t gapMs, int32_t speedPercent, double beatMs);
  // The frames into a cycle of `cycleLength` frames and `cycleBeats` beats at beat `beat`.
  static int32_t cyclePosition(double beat, int32_t cycleBeats, int32_t cycleLength);

private:
  double beatsPerMinute = 0.0;
  double speed = 0.0;
  double beat = 0.0;
  bool beatKnown = false;
  bool jumped = false;
};
