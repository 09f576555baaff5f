// SPDX-License-Identifier: ISC
#include "editor/KVNoteLengthGUI.h"

#include "editor/BitmapCache.h"
#include "editor/CLabel.h"
#include "editor/CNumberBoxIncDec.h"
#include "editor/EditorPictures.h"
#include "editor/KVViewEditor.h"
#include "editor/LabelStyle.h"
#include "listeners/NoteLengthListener.h"
#include "editor/NumberTexts.h"

namespace {

constexpr CColor kTextBackground{200, 255, 200, 255};

}  // namespace

KVNoteLengthGUI::KVNoteLengthGUI(NoteLengthListener* listener, KVViewEditor* container,
                                 int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  for (int32_t i = 0; i < kBoxCount; ++i) {
    // The range is in milliseconds, 400 to 20000 in steps of 100. The loop index given to each box
    // comes back as the index in numberBoxChanged.
    boxes_[i] = std::make_unique<CNumberBoxIncDec>(
        this, 400, 20000, 100, container, CPoint(99 + 39 * i, 190), i,
        getBitmap(kIncrementPicture), getBitmap(kDecrementPicture));
    // Sets the starting value without a notification; the label made below stays empty until a
    // step or a reload fills it.
    boxes_[i]->setValue(1000);
  }
  for (int32_t i = 0; i < kBoxCount; ++i) {
    const CCoord left = 113 + 39 * i;
    texts_[i] = addLabel(*container, CRect(left, 190, left + 22, 190 + 12), "", kCenterText,
                         kNormalFont, kTextBackground);
  }
}

// Defined here because destroying the boxes through unique_ptr needs the complete CNumberBoxIncDec
// type, which this file includes.
KVNoteLengthGUI::~KVNoteLengthGUI() = default;

// The box has already stored the value and kept it within its limits, so only the listener and the
// text remain to be updated.
void KVNoteLengthGUI::numberBoxChanged(int32_t index, int32_t value) {
  if (index < 0 || index >= kBoxCount) return;
  listener_->setNoteLength(index, value);
  texts_[index]->setText(secondsText(value).c_str());
}

// Neither call reaches the listener. The value is not rounded to the step, so an increment after
// showing 1050 gives 1150.
void KVNoteLengthGUI::showNoteLength(int32_t index, int32_t milliseconds) {
  if (index < 0 || index >= kBoxCount) return;
  boxes_[index]->setValue(milliseconds);
  texts_[index]->setText(secondsText(milliseconds).c_str());
}

// Tests the index itself, although showNoteLength does too, because the listener is asked before
// that call is made.
void KVNoteLengthGUI::reloadGap(int32_t index) {
  if (index >= 0 && index < kBoxCount) showNoteLength(index, listener_->getNoteLength(index));
}

void KVNoteLengthGUI::reload() {
  for (int32_t i = 0; i < kBoxCount; ++i) reloadGap(i);
}
