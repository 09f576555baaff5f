// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/FanOutList.h"
#include "listeners/OptionChangeListener.h"

// Passes the editor's quality (and the reserved options) to every receiver; the source answers
// the quality and the build texts. Without a source the build texts are the defaults.
class OptionChangeListenerList : public FanOutList<OptionChangeListener> {
public:
  void setQuality(int32_t quality) override { fanOut(&OptionChangeListener::setQuality, quality); }
  int32_t getQuality() const override { return answer(&OptionChangeListener::getQuality); }
  void setReservedOptionA(int32_t value) override {
    fanOut(&OptionChangeListener::setReservedOptionA, value);
  }
  const char* getVersion() const override {
    return getSource() != nullptr ? getSource()->getVersion() : OptionChangeListener::getVersion();
  }
  const char* getBuildDate() const override {
    return getSource() != nullptr ? getSource()->getBuildDate()
                                  : OptionChangeListener::getBuildDate();
  }
  void setReservedOptionB(int32_t value) override {
    fanOut(&OptionChangeListener::setReservedOptionB, value);
  }
};
