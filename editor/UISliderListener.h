// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// A widget group of sliders, told by the routing container of each move of one of them.
// allFaders: the click carried Command (the kit's kControl). Control thread.
class UISliderListener {
public:
  virtual ~UISliderListener() = default;
  virtual void sliderChanged(int16_t index, float value, bool allFaders) = 0;
};
