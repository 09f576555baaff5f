// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/FaderListener.h"
#include "listeners/FanOutList.h"

// Passes the editor's levels to every receiver; the source answers the getters.
class FaderListenerList : public FanOutList<FaderListener> {
public:
  void setFader(int32_t stringIndex, float level) override {
    fanOut(&FaderListener::setFader, stringIndex, level);
  }
  void setGeneralLevel(float level) override { fanOut(&FaderListener::setGeneralLevel, level); }
  float getFader(int32_t stringIndex) const override {
    return answer(&FaderListener::getFader, stringIndex);
  }
  float getGeneralLevel() const override { return answer(&FaderListener::getGeneralLevel); }
};
