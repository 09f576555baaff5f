// SPDX-License-Identifier: ISC
#include "editor/KVFaderGUI.h"

#include "editor/BitmapCache.h"
#include "editor/CLabel.h"
#include "editor/ControlPlacement.h"
#include "editor/EditorPictures.h"
#include "listeners/FaderListener.h"
#include "editor/FaderScale.h"
#include "editor/KVViewEditor.h"
#include "editor/LabelStyle.h"
#include "editor/NumberTexts.h"
#include "platform/gui/gui/CSlider.h"

namespace {

constexpr CColor kTextBackground{213, 218, 224, 255};

// Left edge of a fader's column: 113 for the first, 308 for the general fader at index 5.
CCoord column(int32_t c) { return 113 + 39 * c; }

}  // namespace

KVFaderGUI::KVFaderGUI(FaderListener* listener, KVViewEditor* container, int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  CBitmap* track = getBitmap(kFaderTrackPicture);
  CBitmap* handle = getBitmap(kFaderHandlePicture);
  for (int32_t c = 0; c < faderCount_; ++c) {
    const CRect size = pictureRect(CPoint(column(c), 34), track);
    // The lower end of the travel is reduced by the handle's height, which keeps the whole handle
    // above the bottom edge of the track.
    sliders_[c] = new CVerticalSlider(size, container, baseTag_ + c, size.top + 2,
                                      size.bottom - handle->getHeight(), handle, track, CPoint(),
                                      kBottom);
    sliders_[c]->setDefaultValue(kUnityPosition);
    sliders_[c]->setWheelInc(0.02f);
    container->addView(sliders_[c]);
    container->addSliderRoute(baseTag_, c, this);
  }
  for (int32_t c = 0; c < faderCount_; ++c) {
    texts_[c] = addLabel(*container, CRect(column(c), 173, column(c) + 23, 173 + 11), "-0.0",
                         kCenterText, kNormalFontSmall, kTextBackground);
  }
}

void KVFaderGUI::sliderChanged(int16_t index, float value, bool allFaders) {
  if (index < 0 || index >= faderCount_) return;
  // The general fader never takes part in a joint move: with allFaders set it still falls through
  // to the single-fader path below.
  if (allFaders && index != kGeneralFader) {
    // The string faders only; the clicked one is among them.
    for (int16_t j = kGeneralFader - 1; j >= 0; --j) {
      sliders_[j]->setValue(value);
      // Passing false ends the recursion after one level, while each string still goes through the
      // ordinary path that informs the listener and rewrites the text.
      sliderChanged(j, value, false);
    }
    return;
  }
  // Position 0.5 lies below the unity point and gives 0.5 * 1.2580643, about 0.63; position
  // 0.897436 lies above it and gives about 1.5.
  const float level = levelOfPosition(value);
  if (index == kGeneralFader) listener_->setGeneralLevel(level);
  else listener_->setFader(index, level);
  texts_[index]->setText(levelText(level).c_str());
}

// The opposite direction to sliderChanged: level 1.5 becomes position (1.5 - 2) * 0.205128 + 1,
// about 0.897. The text is made from the level as given, not from the position.
void KVFaderGUI::showLevel(int32_t index, float level) {
  if (index < 0 || index >= faderCount_) return;
  texts_[index]->setText(levelText(level).c_str());
  sliders_[index]->setValue(levelPosition(level));  // kept in 0..1: above 2 is the top
}

// The index is checked before the listener is asked, so an invalid one never reaches getFader. The
// value goes through showLevel and is therefore not written back to the listener.
void KVFaderGUI::reloadFader(int32_t index) {
  if (index < 0 || index >= faderCount_) return;
  showLevel(index,
            index == kGeneralFader ? listener_->getGeneralLevel() : listener_->getFader(index));
}

void KVFaderGUI::reload() {
  for (int32_t c = 0; c < faderCount_; ++c) reloadFader(c);
}
