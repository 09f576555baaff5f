#pragma once

#include "NoteLengthListener.h"
#include "ViewParameters.h"

// The tampura views' side of the pluck timing: each setter writes its host parameter through
// the view (View::writeParameter); the getters answer 0, the editor reads through the lists.
template <class View>
class NoteLengthParameters : public NoteLengthListener {
public:
  void setNoteLength(int32_t stringIndex, int32_t milliseconds) override {
    AudioUnitParameterID id = 0;
    if (view_parameters::stringParameter(view_parameters::kFirstGap, stringIndex, id)) {
      view().writeParameter(id, static_cast<float>(milliseconds));
    }
  }
  int32_t getNoteLength(int32_t) const override { return 0; }
  void setSpeed(int32_t percent) override {
    view().writeParameter(view_parameters::kSpeed, static_cast<float>(percent));
  }
  int32_t getSpeed() const override { return 0; }
  void setFuzz(float amount) override { view().writeParameter(view_parameters::kFuzz, amount); }
  float getFuzz() const override { return 0.0f; }

private:
  View& view() { return static_cast<View&>(*this); }
};

// The shruti views have no pluck timing: no side, no list.
template <class View>
struct NoNoteLengths {};
