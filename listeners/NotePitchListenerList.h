// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/FanOutList.h"
#include "listeners/NotePitchListener.h"

// Passes the editor's pitches and general tuning to every receiver; the source answers the
// getters.
class NotePitchListenerList : public FanOutList<NotePitchListener> {
public:
  // The member pointer names a virtual method, so the call runs each receiver's own override. The
  // values pass through as given: neither the index nor the range is checked here.
  void setSemitones(int32_t stringIndex, int32_t value) override {
    fanOut(&NotePitchListener::setSemitones, stringIndex, value);
  }
  void setCents(int32_t stringIndex, int32_t value) override {
    fanOut(&NotePitchListener::setCents, stringIndex, value);
  }
  // The three parts of a pitch travel in separate calls, so a receiver sees them change one at a
  // time.
  void setTenths(int32_t stringIndex, int32_t value) override {
    fanOut(&NotePitchListener::setTenths, stringIndex, value);
  }
  // Receivers are not asked, so a value sent through setSemitones reads back only if the source
  // took it as well. Without a source the answer is 0.
  int32_t getSemitones(int32_t stringIndex) const override {
    return answer(&NotePitchListener::getSemitones, stringIndex);
  }
  int32_t getCents(int32_t stringIndex) const override {
    return answer(&NotePitchListener::getCents, stringIndex);
  }
  int32_t getTenths(int32_t stringIndex) const override {
    return answer(&NotePitchListener::getTenths, stringIndex);
  }
  // The general tuning has no string index, so fanOut deduces a single argument.
  void setGeneralSemitones(int32_t value) override {
    fanOut(&NotePitchListener::setGeneralSemitones, value);
  }
  void setGeneralCents(int32_t value) override {
    fanOut(&NotePitchListener::setGeneralCents, value);
  }
  void setGeneralTenths(int32_t value) override {
    fanOut(&NotePitchListener::setGeneralTenths, value);
  }
  int32_t getGeneralSemitones() const override {
    return answer(&NotePitchListener::getGeneralSemitones);
  }
  int32_t getGeneralCents() const override { return answer(&NotePitchListener::getGeneralCents); }
  int32_t getGeneralTenths() const override {
    return answer(&NotePitchListener::getGeneralTenths);
  }
};
