// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

#include "editor/UINumberBoxIncDecListener.h"
#include "editor/UISliderListener.h"

class CLabel;
class CNumberBoxIncDec;
class CSlider;
class KVViewEditor;
class NoteLengthListener;

// The tampura's speed box (10 to 300 percent) with its text, and the fuzz slider, the amount of
// random speed variation (0 to 1 as the slider gives it). Control thread.
class KVTampuraSpeedGUI : public UINumberBoxIncDecListener, public UISliderListener {
public:
  static constexpr int32_t kFuzzIndex = 1;  // the slider's route: base tag + 1

  KVTampuraSpeedGUI(NoteLengthListener* listener, KVViewEditor* container, int32_t baseTag);
  ~KVTampuraSpeedGUI() override;

  void numberBoxChanged(int32_t index, int32_t value) override;
  void sliderChanged(int16_t index, float value, bool allFaders) override;

  // Shows the speed and the fuzz without telling anyone.
  void showSpeed(int32_t percent, float fuzz);
  void reload();

  CNumberBoxIncDec* box() const { return speedBox_.get(); }
  CLabel* text() const { return speedText_; }
  CSlider* fuzzSlider() const { return fuzzSlider_; }

private:
  CLabel* speedText_ = nullptr;
  std::unique_ptr<CNumberBoxIncDec> speedBox_;
  NoteLengthListener* listener_;
  CSlider* fuzzSlider_ = nullptr;
  int32_t baseTag_;
};
