// SPDX-License-Identifier: ISC
#include "editor/KVTampuraSpeedGUI.h"

#include "editor/BitmapCache.h"
#include "editor/CLabel.h"
#include "editor/CNumberBoxIncDec.h"
#include "editor/ControlPlacement.h"
#include "editor/EditorPictures.h"
#include "editor/KVViewEditor.h"
#include "editor/LabelStyle.h"
#include "listeners/NoteLengthListener.h"
#include "editor/NumberTexts.h"
#include "platform/gui/gui/CSlider.h"

namespace {

// Runs the tampura's speed box and fuzz slider and ties both to one NoteLengthListener. The box
// reports directly to this object through numberBoxChanged, while the slider's changes go to the
// container, which routes them to sliderChanged. In the other direction reload reads speed and
// fuzz together, and showSpeed sets both controls and the text.
constexpr CColor kTextBackground{204, 156, 97, 255};

}  // namespace

KVTampuraSpeedGUI::KVTampuraSpeedGUI(NoteLengthListener* listener, KVViewEditor* container,
                                     int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  speedBox_ = std::make_unique<CNumberBoxIncDec>(this, 10, 300, 1, container, CPoint(62, 190), 0,
                                                 getBitmap(kIncrementPicture),
                                                 getBitmap(kDecrementPicture));
  // A starting value only: the text stays empty until reload brings in the listener's speed.
  speedBox_->setValue(100);
  speedText_ = addLabel(*container, CRect(76, 190, 98, 202), "", kCenterText, kNormalFont,
                        kTextBackground);

  CBitmap* track = getBitmap(kFuzzTrackPicture);
  CBitmap* handle = getBitmap(kFuzzHandlePicture);
  const CRect size = pictureRect(CPoint(294, 190), track);
  // The last position is the track's right edge less the handle's width, so the handle does not
  // run past the track. A track 60 wide with a handle 10 wide would leave 50 of travel.
  fuzzSlider_ = new CHorizontalSlider(size, container, baseTag_ + kFuzzIndex, size.left,
                                      size.right - handle->getWidth(), handle, track, CPoint(),
                                      kLeft);
  container->addView(fuzzSlider_);
  container->addSliderRoute(baseTag_, kFuzzIndex, this);
}

// Stands here for the complete CNumberBoxIncDec type, which the unique_ptr needs for deleting the
// box.
KVTampuraSpeedGUI::~KVTampuraSpeedGUI() = default;

// There is a single box in this group, so its index is not looked at.
void KVTampuraSpeedGUI::numberBoxChanged(int32_t, int32_t value) {
  listener_->setSpeed(value);
  speedText_->setText(decimalText(value).c_str());
}

void KVTampuraSpeedGUI::sliderChanged(int16_t, float value, bool) { listener_->setFuzz(value); }

void KVTampuraSpeedGUI::showSpeed(int32_t percent, float fuzz) {
  speedBox_->setValue(percent);
  speedText_->setText(decimalText(percent).c_str());
  fuzzSlider_->setValue(fuzz);
}

void KVTampuraSpeedGUI::reload() { showSpeed(listener_->getSpeed(), listener_->getFuzz()); }
