// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

#include "editor/UINumberBoxIncDecListener.h"

class CLabel;
class CNumberBoxIncDec;
class KVViewEditor;
class NoteLengthListener;

// The tampura's five gap boxes (400 to 20000 ms in steps of 100) with their texts in seconds.
// Control thread.
class KVNoteLengthGUI : public UINumberBoxIncDecListener {
public:
  static constexpr int32_t kBoxCount = 5;

  KVNoteLengthGUI(NoteLengthListener* listener, KVViewEditor* container, int32_t baseTag);
  ~KVNoteLengthGUI() override;

  void numberBoxChanged(int32_t index, int32_t value) override;

  // Shows a gap on box `index` and its text without telling anyone; indexes above 4 (or below
  // 0) are ignored.
  void showNoteLength(int32_t index, int32_t milliseconds);
  // Gap `index` from the listener; out-of-range indexes are ignored.
  void reloadGap(int32_t index);
  void reload();

  CNumberBoxIncDec* box(int32_t index) const { return boxes_[index].get(); }
  CLabel* text(int32_t index) const { return texts_[index]; }

private:
  CLabel* texts_[kBoxCount] = {};
  std::unique_ptr<CNumberBoxIncDec> boxes_[kBoxCount];
  NoteLengthListener* listener_;
  int32_t baseTag_;
};
