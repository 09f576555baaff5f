// SPDX-License-Identifier: ISC
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "listeners/FaderListener.h"
#include "listeners/NoteLengthListener.h"
#include "listeners/NotePitchListener.h"
#include "listeners/OnOffListener.h"
#include "listeners/OptionChangeListener.h"

// Stands in for the host view on the fan-out lists: records every setter call as text, in
// order ("setOn(2,1)", "setFader(0,1)"); its getters are never asked (the engine is the source).
class RecordingView : public OnOffListener,
                      public FaderListener,
                      public NoteLengthListener,
                      public NotePitchListener,
                      public OptionChangeListener {
public:
  // Oldest call first. It grows until a test clears it, so clear it before the step whose calls
  // are to be checked.
  std::vector<std::string> calls;

  void setOn(int32_t i, bool on) override { record("setOn", i, on ? 1 : 0); }
  // Like the other getters, this answers a constant whatever was set before, and adds nothing to
  // calls.
  bool isOn(int32_t) const override { return false; }

  void setFader(int32_t i, float level) override { record("setFader", i, level); }
  void setGeneralLevel(float level) override { record("setGeneralLevel", level); }
  float getFader(int32_t) const override { return 0.0f; }
  float getGeneralLevel() const override { return 0.0f; }

  void setNoteLength(int32_t i, int32_t ms) override { record("setNoteLength", i, ms); }
  int32_t getNoteLength(int32_t) const override { return 0; }
  void setSpeed(int32_t percent) override { record("setSpeed", percent); }
  int32_t getSpeed() const override { return 0; }
  void setFuzz(float amount) override { record("setFuzz", amount); }
  float getFuzz() const override { return 0.0f; }

  void setSemitones(int32_t i, int32_t v) override { record("setSemitones", i, v); }
  void setCents(int32_t i, int32_t v) override { record("setCents", i, v); }
  void setTenths(int32_t i, int32_t v) override { record("setTenths", i, v); }
  int32_t getSemitones(int32_t) const override { return 0; }
  int32_t getCents(int32_t) const override { return 0; }
  int32_t getTenths(int32_t) const override { return 0; }
  void setGeneralSemitones(int32_t v) override { record("setGeneralSemitones", v); }
  void setGeneralCents(int32_t v) override { record("setGeneralCents", v); }
  void setGeneralTenths(int32_t v) override { record("setGeneralTenths", v); }
  int32_t getGeneralSemitones() const override { return 0; }
  int32_t getGeneralCents() const override { return 0; }
  int32_t getGeneralTenths() const override { return 0; }

  void setQuality(int32_t q) override { record("setQuality", q); }
  int32_t getQuality() const override { return 0; }

  // The calls whose text starts with `prefix`.
  std::vector<std::string> callsOf(const std::string& prefix) const {
    // Copies in the order they were made, empty when nothing matches.
    std::vector<std::string> found;
    for (const auto& call : calls) {
      // The added "(" makes the prefix a whole setter name: "setGeneral" finds nothing, though
      // "setGeneralLevel" does. Starting rfind at 0 lets it match only at the beginning of the
      // text.
      if (call.rfind(prefix + "(", 0) == 0) found.push_back(call);
    }
    return found;
  }

private:
  template <class... Values>
  void record(const char* name, Values... values) {
    std::string text = std::string(name) + "(";
    // Empty before the first value and a comma from then on. The fold runs left to right, so
    // record("setFader", 0, 0.5f) builds "setFader(", then "0", then ",0.5", and the closing
    // bracket makes it "setFader(0,0.5)".
    const char* separator = "";
    ((text += separator + format(values), separator = ","), ...);
    calls.push_back(text + ")");
  }
  // The argument's type picks the overload, so setters must pass int32_t or float; a double would
  // be ambiguous and fail to compile.
  static std::string format(int32_t value) { return std::to_string(value); }
  static std::string format(float value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.0f reads "1", just like the
    // integer, and 0.37f reads "0.37" without its binary rounding error. Levels that differ only
    // beyond the sixth digit give the same text. The longest result, such as "-1.17549e-38", fits
    // the buffer easily.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
  }
};
