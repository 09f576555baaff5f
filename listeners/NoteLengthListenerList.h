// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/FanOutList.h"
#include "listeners/NoteLengthListener.h"

// Passes the editor's gaps, speed and fuzz to every receiver; the source answers the getters.
class NoteLengthListenerList : public FanOutList<NoteLengthListener> {
public:
  void setNoteLength(int32_t stringIndex, int32_t milliseconds) override {
    fanOut(&NoteLengthListener::setNoteLength, stringIndex, milliseconds);
  }
  int32_t getNoteLength(int32_t stringIndex) const override {
    return answer(&NoteLengthListener::getNoteLength, stringIndex);
  }
  void setSpeed(int32_t percent) override { fanOut(&NoteLengthListener::setSpeed, percent); }
  int32_t getSpeed() const override { return answer(&NoteLengthListener::getSpeed); }
  void setFuzz(float amount) override { fanOut(&NoteLengthListener::setFuzz, amount); }
  float getFuzz() const override { return answer(&NoteLengthListener::getFuzz); }
};
