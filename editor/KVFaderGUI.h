// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/UISliderListener.h"

class CLabel;
class CSlider;
class FaderListener;
class KVViewEditor;

// The six level faders (strings 1 to 5, then the general level) with their dB texts. A
// Command-click on a string fader sets all five string faders at once. Control thread.
class KVFaderGUI : public UISliderListener {
public:
  static constexpr int32_t kFaderCount = 6;
  static constexpr int32_t kGeneralFader = 5;

  KVFaderGUI(FaderListener* listener, KVViewEditor* container, int32_t baseTag);

  void sliderChanged(int16_t index, float value, bool allFaders) override;

  // Shows a level on fader `index` and its text without telling anyone; out-of-range indexes
  // are ignored.
  void showLevel(int32_t index, float level);
  // Fader `index` (5: the general level) from the listener; out-of-range indexes are ignored.
  void reloadFader(int32_t index);
  void reload();

  CSlider* slider(int32_t index) const { return sliders_[index]; }
  CLabel* text(int32_t index) const { return texts_[index]; }

private:
  CSlider* sliders_[kFaderCount] = {};
  CLabel* texts_[kFaderCount] = {};
  FaderListener* listener_;
  int32_t baseTag_;
  int32_t faderCount_ = kFaderCount;
};
