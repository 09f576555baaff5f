// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "listeners/FaderListener.h"
#include "listeners/NoteLengthListener.h"
#include "listeners/NotePitchListener.h"
#include "listeners/OnOffListener.h"
#include "listeners/OptionChangeListener.h"

// Stands in for an engine or a host view: implements every group that has a fan-out list and
// writes each call as "name:operation(arguments)" into a log shared with the other receivers, so
// the log shows who was called, in which order and with what.
// Its getters answer values that tell the receivers apart: 100 × tag + string index (+ 0.5 for
// the float ones, 100 × tag + 0.25 for the general float values); isOn is true for the string
// whose index equals the tag.
class RecordingReceiver : public OnOffListener,
                          public FaderListener,
                          public NoteLengthListener,
                          public NotePitchListener,
                          public OptionChangeListener {
public:
  // Only the address of the caller's vector is kept, so that vector must outlive the receiver.
  // Receivers given the same vector log their calls in the order they happen.
  RecordingReceiver(std::string receiverName, int32_t receiverTag, std::vector<std::string>& calls)
      : name(std::move(receiverName)), tag(receiverTag), log(&calls) {}

  // The setters write to the log and keep no value, so a getter answers the same whatever was set
  // before.
  void setOn(int32_t i, bool on) override { record("setOn", i, on); }
  // The comma operator logs the call first and then yields the right-hand value; the getters below
  // work the same way. With tag 2, isOn(2) is true and isOn(1) is false.
  bool isOn(int32_t i) const override { return record("isOn", i), i == tag; }

  void setFader(int32_t i, float level) override { record("setFader", i, level); }
  void setGeneralLevel(float level) override { record("setGeneralLevel", level); }
  float getFader(int32_t i) const override { return record("getFader", i), indexedFloat(i); }
  float getGeneralLevel() const override { return record("getGeneralLevel"), generalFloat(); }

  void setNoteLength(int32_t i, int32_t ms) override { record("setNoteLength", i, ms); }
  int32_t getNoteLength(int32_t i) const override { return record("getNoteLength", i), indexed(i); }
  void setSpeed(int32_t percent) override { record("setSpeed", percent); }
  int32_t getSpeed() const override { return record("getSpeed"), general(); }
  void setFuzz(float amount) override { record("setFuzz", amount); }
  float getFuzz() const override { return record("getFuzz"), generalFloat(); }

  void setSemitones(int32_t i, int32_t v) override { record("setSemitones", i, v); }
  void setCents(int32_t i, int32_t v) override { record("setCents", i, v); }
  void setTenths(int32_t i, int32_t v) override { record("setTenths", i, v); }
  int32_t getSemitones(int32_t i) const override { return record("getSemitones", i), indexed(i); }
  int32_t getCents(int32_t i) const override { return record("getCents", i), indexed(i); }
  int32_t getTenths(int32_t i) const override { return record("getTenths", i), indexed(i); }
  void setGeneralSemitones(int32_t v) override { record("setGeneralSemitones", v); }
  void setGeneralCents(int32_t v) override { record("setGeneralCents", v); }
  void setGeneralTenths(int32_t v) override { record("setGeneralTenths", v); }
  int32_t getGeneralSemitones() const override { return record("getGeneralSemitones"), general(); }
  int32_t getGeneralCents() const override { return record("getGeneralCents"), general(); }
  int32_t getGeneralTenths() const override { return record("getGeneralTenths"), general(); }

  void setQuality(int32_t quality) override { record("setQuality", quality); }
  int32_t getQuality() const override { return record("getQuality"), general(); }
  void setReservedOptionA(int32_t value) override { record("setReservedOptionA", value); }
  // This text and the build date are the same for every receiver, so only the name in the log
  // shows which one answered.
  const char* getVersion() const override { return record("getVersion"), "test version"; }
  const char* getBuildDate() const override { return record("getBuildDate"), "test date"; }
  void setReservedOptionB(int32_t value) override { record("setReservedOptionB", value); }

  const std::string name;
  const int32_t tag;

private:
  // Const so that the getters can log too: it changes the vector behind the pointer, not the
  // receiver. A receiver named "a" logs setOn(1, true) as "a:setOn(1,true)".
  template <class... Args>
  void record(const char* operation, Args... args) const {
    std::ostringstream line;
    // boolalpha writes true and false instead of 1 and 0. Floats take the stream's default format,
    // so 1.0f appears as 1.
    line << std::boolalpha << name << ':' << operation << '(';
    // Empty before the first argument, a comma from then on. Without arguments the fold below
    // expands to nothing and leaves the variable unread, hence maybe_unused.
    [[maybe_unused]] const char* separator = "";
    ((line << separator << args, separator = ","), ...);
    line << ')';
    log->push_back(line.str());
  }
  // Tag 2 and index 3 give 203. Tags stay apart for indexes 0 to 99; index 100 of tag 1 would
  // equal index 0 of tag 2.
  int32_t indexed(int32_t i) const { return 100 * tag + i; }
  int32_t general() const { return 100 * tag; }
  // Halves and quarters are exact in a float of this size, so tests can compare with equality: tag
  // 2 and index 3 give 203.5, and the general value of tag 2 is 200.25.
  float indexedFloat(int32_t i) const { return static_cast<float>(indexed(i)) + 0.5f; }
  float generalFloat() const { return static_cast<float>(general()) + 0.25f; }

  std::vector<std::string>* log;
};
