// SPDX-License-Identifier: ISC
#include "editor/KVNotePitchGUI.h"

#include "editor/BitmapCache.h"
#include "editor/CLabel.h"
#include "editor/CNumberBoxIncDec.h"
#include "editor/EditorPictures.h"
#include "editor/KVViewEditor.h"
#include "editor/LabelStyle.h"
#include "listeners/NotePitchListener.h"
#include "editor/NumberTexts.h"

namespace {

// Builds the grid of pitch boxes with their texts and carries values both ways between it and the
// NotePitchListener. An edit arrives in numberBoxChanged, which rewrites the text and calls the
// setter for that column and row. In the other direction reload and reloadColumn read the listener
// and pass through showPitch to showValue. Boxes and texts are numbered differently: a box index
// runs down a column (3 * column + row), a place in texts_ runs along a row (column + 6 * row).
struct RowLayout {
  CCoord top;
  int32_t minimum;
  int32_t maximum;
  CColor textBackground;
};

// Indexed by row number, so the order must match the row tests in box(), numberBoxChanged and
// resetPitch.
constexpr RowLayout kRows[KVNotePitchGUI::kRowCount] = {
    {204, -24, 24, {221, 221, 221, 255}},  // semitones
    {218, -50, 50, {153, 153, 255, 255}},  // cents
    {232, -10, 10, {255, 189, 156, 255}},  // tenths
};

CCoord boxLeft(int32_t column) { return 99 + 39 * column; }
CCoord textLeft(int32_t column) { return 113 + 39 * column; }

}  // namespace

KVNotePitchGUI::KVNotePitchGUI(NotePitchListener* listener, KVViewEditor* container,
                               int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  CBitmap* increment = getBitmap(kIncrementPicture);
  CBitmap* decrement = getBitmap(kDecrementPicture);
  // In the order of kRows, so that one loop can give each array its own range and height.
  std::unique_ptr<CNumberBoxIncDec>* rows[kRowCount] = {semitoneBoxes_, centBoxes_, tenthBoxes_};
  for (int32_t row = 0; row < kRowCount; ++row) {
    for (int32_t c = 0; c < kColumnCount; ++c) {
      // The box's index is what numberBoxChanged takes apart again: column 2, row 1 gives 3 * 2 +
      // 1 = 7.
      rows[row][c] = std::make_unique<CNumberBoxIncDec>(
          this, kRows[row].minimum, kRows[row].maximum, 1, container,
          CPoint(boxLeft(c), kRows[row].top), 3 * c + row, increment, decrement);
    }
  }
  for (int32_t row = 0; row < kRowCount; ++row) {
    for (int32_t c = 0; c < kColumnCount; ++c) {
      const CCoord left = textLeft(c);
      const CCoord top = kRows[row].top;
      texts_[c + kColumnCount * row] =
          addLabel(*container, CRect(left, top, left + 24, top + 12), "", kCenterText,
                   kNormalFont, kRows[row].textBackground);
    }
  }
}

// Defined here because the header only forward-declares CNumberBoxIncDec, and unique_ptr needs the
// complete type to delete it.
KVNotePitchGUI::~KVNotePitchGUI() = default;

// An unknown row gives null; the column is not checked and must lie in 0 to 5.
CNumberBoxIncDec* KVNotePitchGUI::box(int32_t column, int32_t row) const {
  switch (row) {
    case 0: return semitoneBoxes_[column].get();
    case 1: return centBoxes_[column].get();
    case 2: return tenthBoxes_[column].get();
    default: return nullptr;
  }
}

void KVNotePitchGUI::numberBoxChanged(int32_t index, int32_t value) {
  if (index < 0 || index >= kColumnCount * kRowCount) return;
  // Undoes the numbering of the constructor: 7 gives column 7 / 3 = 2 and row 7 - 6 = 1, whose
  // text is at 2 + 6 * 1 = 8.
  const int32_t column = index / 3;
  const int32_t row = index - 3 * column;
  texts_[column + kColumnCount * row]->setText(decimalText(value).c_str());
  if (column == kGeneralColumn) {
    if (row == 0) listener_->setGeneralSemitones(value);
    else if (row == 1) listener_->setGeneralCents(value);
    else listener_->setGeneralTenths(value);
  } else {
    if (row == 0) listener_->setSemitones(column, value);
    else if (row == 1) listener_->setCents(column, value);
    else listener_->setTenths(column, value);
  }
}

// Zeroes the five strings and then the general tuning through the same setters an edit uses. A row
// outside 0 to 2 sets nothing, but the grid is still reloaded.
void KVNotePitchGUI::resetPitch(int16_t row) {
  if (row >= 0 && row < kRowCount) {
    for (int32_t i = 0; i < kGeneralColumn; ++i) {
      if (row == 0) listener_->setSemitones(i, 0);
      else if (row == 1) listener_->setCents(i, 0);
      else listener_->setTenths(i, 0);
    }
    if (row == 0) listener_->setGeneralSemitones(0);
    else if (row == 1) listener_->setGeneralCents(0);
    else listener_->setGeneralTenths(0);
  }
  reload();
}

// Column and row must be in range here; showPitch sees to that by testing the column and passing
// rows 0 to 2.
void KVNotePitchGUI::showValue(int32_t column, int32_t row, int32_t value) {
  box(column, row)->setValue(value);
  texts_[column + kColumnCount * row]->setText(decimalText(value).c_str());
}

void KVNotePitchGUI::showPitch(int32_t column, int32_t semitones, int32_t cents,
                               int32_t tenths) {
  if (column < 0 || column >= kColumnCount) return;
  showValue(column, 0, semitones);
  showValue(column, 1, cents);
  showValue(column, 2, tenths);
}

// The general tuning has getters of its own that take no column, hence the separate branch.
void KVNotePitchGUI::reloadColumn(int32_t column) {
  if (column == kGeneralColumn) {
    showPitch(column, listener_->getGeneralSemitones(), listener_->getGeneralCents(),
              listener_->getGeneralTenths());
  } else if (column >= 0 && column < kGeneralColumn) {
    showPitch(column, listener_->getSemitones(column), listener_->getCents(column),
              listener_->getTenths(column));
  }
}

void KVNotePitchGUI::reload() {
  for (int32_t c = 0; c < kColumnCount; ++c) reloadColumn(c);
}
