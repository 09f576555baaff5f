// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "listeners/LinkedList.h"
#include "listeners/TuningListener.h"

// A pitch as semitones, cents and tenths of a cent, with the listeners told its frequency factor.
// Used for each voice's own pitch and for the engines' general tuning, transposition and
// effective tuning. Control thread only; the render thread never reads it.
struct Tuning {
  Tuning() = default;
  Tuning(const Tuning&) = delete;
  Tuning& operator=(const Tuning&) = delete;

  // 2^((semitones + cents x 0.01 + tenths x 0.001) / 12) in double precision, rounded to float.
  static float factorOf(int16_t semitones, float cents, int16_t tenths);
  float factor() const { return factorOf(semitones, cents, tenths); }

  void addListener(TuningListener& listener) { listeners.append(&listener); }
  // Tells every listener, in the order they were added, the current factor.
  void notify() const;

  int16_t semitones = 0;
  float cents = 0.0f;  // whole values in practice
  int16_t tenths = 0;
  LinkedList<TuningListener*> listeners;  // in the order they were added; not owned
};
