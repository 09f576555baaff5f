// SPDX-License-Identifier: ISC
#include "editor/KVSelectFileGUI.h"

#include <iterator>

#include "editor/BitmapCache.h"
#include "editor/ControlPlacement.h"
#include "editor/EditorPictures.h"
#include "editor/EditorTexts.h"
#include "editor/KVViewEditor.h"
#include "listeners/SelectFileListener.h"
#include "platform/gui/gui/CFileSelector.h"

namespace {

// All on one row.
constexpr CCoord kButtonTop = 19;
// The place in this list is the index that pressed receives: 0 to 4 are the strings, 5 is
// kAllStrings.
constexpr CCoord kButtonLefts[KVSelectFileGUI::kButtonCount] = {131, 170, 209, 249, 287, 314};

constexpr CFileType kSoundFileTypes[] = {
    {"AIFF File", "AIFF", "aif", "aiff", "audio/aiff", "audio/x-aiff"},
    {"AIFC File", "AIFC", "aif", "aifc", "audio/x-aifc", nullptr},
    {"Wave File", "WAVE", "wav", "wav", "audio/wav", "audio/x-wav"},
};

}  // namespace

// The listener may be null: the buttons are still made, but a press then does nothing. The effect
// pointer is only kept for the file dialog.
KVSelectFileGUI::KVSelectFileGUI(void* effect, SelectFileListener* listener,
                                 KVViewEditor* container, int32_t baseTag, int32_t language)
    : effect_(effect), listener_(listener), baseTag_(baseTag), language_(language) {
  CBitmap* picture = getBitmap(kSoundFileButtonPicture);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    buttons_[i] = addKickButton(*container, CPoint(kButtonLefts[i], kButtonTop), container,
                                baseTag_ + i, picture);
    container->addButtonRoute(baseTag_, i, this);
  }
}

void KVSelectFileGUI::pressed(int16_t index) {
  if (index < 0 || index >= kButtonCount || listener_ == nullptr) return;

  // Emptied so that the path of an earlier choice is not still in the buffer when the dialog
  // starts.
  path_[0] = '\0';
  CFileSelectRequest request;
  request.command = kFileLoad;
  request.title = dialogPrompt(index, language_);
  request.fileTypes = kSoundFileTypes;
  request.fileTypeCount = std::size(kSoundFileTypes);
  request.returnPath = path_;
  // Gives the full 1024 bytes because path_ is an array member; for a pointer, sizeof would give
  // only the pointer's size.
  request.returnSize = sizeof path_;

  // Modal: returns once the user has chosen or cancelled.
  CFileSelector selector(effect_);
  // Leaving here keeps the files and switches as they were.
  if (selector.run(&request) == 0) return;

  // Index 5 is no string, so it must not go on to selectFile and switchOn below. This branch
  // switches no string on itself.
  if (index == kAllStrings) {
    listener_->selectFileForAll(path_);
    return;
  }
  // The engine tells the editor the new switch state (onOffChanged).
  if (listener_->selectFile(index, path_)) listener_->switchOn(index);
}
