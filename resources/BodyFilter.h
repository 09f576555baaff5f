// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

#include "resources/Biquad.h"

// How the instrument radiates a force on its supports, as a microphone in front of it hears it.
// The gourd's air cavity resonates near the fundamental of Sa, the wooden top plate has modes
// from about 250 Hz up and radiates best from 1 to 5 kHz, and the radiation falls slowly above
// 5 kHz so that the string's sizzle still carries to 10-12 kHz. Below the air resonance the
// body radiates little.
//
// Two microphone positions hear the same body: the same air resonance and lower plate modes at
// slightly different levels and Qs (so the note's partials stay in phase and survive mono), and
// upper plate modes that differ (the width of the image). The neck carries the force at the
// nut: a thinner, duller radiator.
class BodyFilter {
public:
  static BodyFilter leftMicrophone(double sampleRate);
  static BodyFilter rightMicrophone(double sampleRate);
  static BodyFilter neck(double sampleRate);

  void process(std::vector<double>& signal) const;
  double gainDb(double hz) const;

private:
  BodyFilter(double sampleRate, std::vector<Biquad> sections)
      : rate_(sampleRate), sections_(std::move(sections)) {}

  double rate_;
  std::vector<Biquad> sections_;
};
