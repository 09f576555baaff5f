// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/Tuning.h"

// An engine's general tuning and transposition, and their component-wise sum, the effective
// tuning, whose listeners (the engine's voices, in string order) are told its factor whenever a
// component of it changes. Control thread only.
class EngineTuning {
public:
  void setGeneralSemitones(int16_t value) { set(general, &Tuning::semitones, value); }
  void setGeneralCents(float value) { set(general, &Tuning::cents, value); }
  void setGeneralTenths(int16_t value) { set(general, &Tuning::tenths, value); }
  void setTranspositionSemitones(int16_t value) { set(transposition, &Tuning::semitones, value); }
  void setTranspositionCents(float value) { set(transposition, &Tuning::cents, value); }
  void setTranspositionTenths(int16_t value) { set(transposition, &Tuning::tenths, value); }

  Tuning general;
  Tuning transposition;
  Tuning effective;

private:
  template <class T>
  void set(Tuning& tuning, T Tuning::*component, T value) {
    if (tuning.*component != value) {
      tuning.*component = value;
      tuning.notify();
    }
    // Semitones and tenths add as 16-bit integers, cents as floats.
    const T sum = static_cast<T>(general.*component + transposition.*component);
    if (effective.*component != sum) {
      effective.*component = sum;
      effective.notify();
    }
  }
};
