// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

#include "listeners/ResetPitchListener.h"
#include "editor/UINumberBoxIncDecListener.h"

class CLabel;
class CNumberBoxIncDec;
class KVViewEditor;
class NotePitchListener;

// The pitch boxes: three rows (semitones -24..24, cents -50..50, tenths of a cent -10..10) of
// six columns (strings 1 to 5, then the general tuning), each box with its decimal text. The
// reset buttons zero a whole row through the ResetPitchListener side. Control thread.
class KVNotePitchGUI : public UINumberBoxIncDecListener, public ResetPitchListener {
public:
  static constexpr int32_t kColumnCount = 6;
  static constexpr int32_t kGeneralColumn = 5;
  static constexpr int32_t kRowCount = 3;  // 0 semitones, 1 cents, 2 tenths

  KVNotePitchGUI(NotePitchListener* listener, KVViewEditor* container, int32_t baseTag);
  ~KVNotePitchGUI() override;

  // index = 3 x column + row.
  void numberBoxChanged(int32_t index, int32_t value) override;
  void resetPitch(int16_t row) override;

  // Shows one column's three values on its boxes and texts without telling anyone;
  // out-of-range columns are ignored.
  void showPitch(int32_t column, int32_t semitones, int32_t cents, int32_t tenths);
  // Column `column` (5: the general tuning) from the listener; out-of-range columns are
  // ignored.
  void reloadColumn(int32_t column);
  void reload();

  CNumberBoxIncDec* box(int32_t column, int32_t row) const;
  CLabel* text(int32_t column, int32_t row) const { return texts_[column + kColumnCount * row]; }

private:
  void showValue(int32_t column, int32_t row, int32_t value);

  CLabel* texts_[kColumnCount * kRowCount] = {};
  std::unique_ptr<CNumberBoxIncDec> semitoneBoxes_[kColumnCount];
  std::unique_ptr<CNumberBoxIncDec> centBoxes_[kColumnCount];
  std::unique_ptr<CNumberBoxIncDec> tenthBoxes_[kColumnCount];
  NotePitchListener* listener_;
  int32_t baseTag_;
};
