// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// One accepted file type of an open dialog.
struct CFileType {
  const char* name;       // "Wave File"
  const char* macType;    // "WAVE"
  const char* dosType;    // "wav"
  const char* unixType;   // "wav"
  const char* mimeType1;  // "audio/wav"
  const char* mimeType2;  // null when none
};

enum CFileSelectCommand : int32_t { kFileLoad = 0, kFileSave = 1 };

// A file dialog request: what to ask, and the caller's buffer for the answer, which receives a
// POSIX path in UTF-8 of at most returnSize - 1 bytes and a terminator.
struct CFileSelectRequest {
  CFileSelectCommand command = kFileLoad;
  std::string title;        // UTF-8
  std::string initialPath;  // "" for none
  const CFileType* fileTypes = nullptr;
  size_t fileTypeCount = 0;
  char* returnPath = nullptr;
  size_t returnSize = 0;
};

// The desktop's modal file dialog (zenity, else kdialog), run without a shell: the title and the
// patterns reach it as arguments, never as a command line. Main thread.
class CFileSelector {
public:
  explicit CFileSelector(void* effect) : effect_(effect) {}

  // Said on stderr when neither dialog program is installed.
  static constexpr const char* kNoDialogMessage =
      "no file dialog to choose a file with: install zenity (or kdialog)";

  // 1 when a file was chosen and its path written into the request's buffer; 0 when the user
  // cancelled, no dialog program is available (said on stderr), or the path does not fit the
  // buffer.
  long run(CFileSelectRequest* request);

  void* getEffect() const { return effect_; }

  // Replaces the dialog (tests, and hosts with a dialog of their own): the answer is the chosen
  // path, or nothing for a cancel. An empty function restores the desktop's dialog.
  using Dialog = std::function<std::optional<std::string>(const CFileSelectRequest&)>;
  static void setDialog(Dialog dialog);

private:
  void* effect_;
};
