// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/NoteLengthListener.h"
#include "params/ParameterTableRow.h"

// The tampura views' side of the pluck timing: each setter writes its host parameter through
// the view (View::writeRoute); the getters answer 0, the editor reads through the lists.
template <class View>
class NoteLengthParameters : public NoteLengthListener {
public:
  void setNoteLength(int32_t stringIndex, int32_t milliseconds) override {
    view().writeRoute(ParameterRoute::Gap, stringIndex, static_cast<float>(milliseconds));
  }
  int32_t getNoteLength(int32_t) const override { return 0; }
  void setSpeed(int32_t percent) override {
    view().writeRoute(ParameterRoute::Speed, static_cast<float>(percent));
  }
  int32_t getSpeed() const override { return 0; }
  void setFuzz(float amount) override { view().writeRoute(ParameterRoute::SpeedVariation, amount); }
  float getFuzz() const override { return 0.0f; }

private:
  View& view() { return static_cast<View&>(*this); }
};

// The shruti views have no pluck timing: no side, no list.
template <class View>
struct NoNoteLengths {};
