// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <vector>

#include "listeners/TampuraEditorReflectChangeListener.h"

namespace views_test {

// Stands between an engine and its editor: notes each notification the engine sends, then
// passes it on, so a test sees how often the engine was set through its parameters.
class ReflectRecorder : public TampuraEditorReflectChangeListener {
public:
  explicit ReflectRecorder(TampuraEditorReflectChangeListener& editor) : editor_(editor) {}

  void faderChanged(int32_t i) override { note("fader", i); editor_.faderChanged(i); }
  void generalLevelChanged() override { note("general level"); editor_.generalLevelChanged(); }
  void onOffChanged(int32_t i) override { note("on/off", i); editor_.onOffChanged(i); }
  void reservedChanged() override { note("reserved"); editor_.reservedChanged(); }
  void noteLengthChanged(int32_t i) override { note("gap", i); editor_.noteLengthChanged(i); }
  void pitchChanged(int32_t i) override { note("pitch", i); editor_.pitchChanged(i); }
  void generalPitchChanged() override { note("general pitch"); editor_.generalPitchChanged(); }
  void speedChanged() override { note("speed"); editor_.speedChanged(); }
  void fuzzChanged() override { note("fuzz"); editor_.fuzzChanged(); }

  std::vector<std::string> calls;

private:
  void note(const char* what, int32_t index = -1) {
    calls.push_back(index < 0 ? what : std::string(what) + " " + std::to_string(index));
  }

  TampuraEditorReflectChangeListener& editor_;
};

}  // namespace views_test
