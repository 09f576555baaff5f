#pragma once

#include <vector>

#include "Biquad.h"

// The instrument's radiation of a support force: a high-pass over the range of the fundamentals
// (the body hardly radiates them) and a few resonant peaks where it radiates best, 1 to 5 kHz,
// rolled off above. Two voicings: the main body under the bridge and the neck at the nut.
class BodyFilter {
public:
  static BodyFilter bridgeSide(double sampleRate);
  static BodyFilter nutSide(double sampleRate);

  void process(std::vector<double>& signal) const;
  double gainDb(double hz) const;

private:
  BodyFilter(double sampleRate, std::vector<Biquad> sections)
      : rate_(sampleRate), sections_(std::move(sections)) {}

  double rate_;
  std::vector<Biquad> sections_;
};
