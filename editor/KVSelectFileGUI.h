// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/UIPressedReleasedListener.h"

class CKickButton;
class KVViewEditor;
class SelectFileListener;

// The six sound-file buttons: one per string and one for all strings. A press opens the file
// dialog titled in the editor's language and hands the chosen file to the engine; a string
// whose file was accepted is switched on. Control thread.
class KVSelectFileGUI : public UIPressedReleasedListener {
public:
  static constexpr int32_t kButtonCount = 6;
  static constexpr int32_t kAllStrings = 5;  // the button for all strings
  static constexpr int32_t kPathBytes = 1024;

  KVSelectFileGUI(void* effect, SelectFileListener* listener, KVViewEditor* container,
                  int32_t baseTag, int32_t language);

  void pressed(int16_t index) override;

  CKickButton* button(int32_t index) const { return buttons_[index]; }

private:
  void* effect_;
  CKickButton* buttons_[kButtonCount] = {};
  SelectFileListener* listener_;
  int32_t baseTag_;
  int32_t language_;
  char path_[kPathBytes] = {};  // the dialog's answer
};
