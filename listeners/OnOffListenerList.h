// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/FanOutList.h"
#include "listeners/OnOffListener.h"

// Passes the editor's string switches to every receiver; the source answers isOn.
class OnOffListenerList : public FanOutList<OnOffListener> {
public:
  void setOn(int32_t stringIndex, bool on) override {
    fanOut(&OnOffListener::setOn, stringIndex, on);
  }
  bool isOn(int32_t stringIndex) const override {
    return answer(&OnOffListener::isOn, stringIndex);
  }
};
