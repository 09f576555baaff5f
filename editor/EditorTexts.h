// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The editor's fixed texts in each language (EditorLanguage.h).

// Panel texts 1 to 13 as Mac Roman bytes (the kit draws labels in that character set); entry 0,
// the version, comes from the engine. "" for an entry outside 1 to 13.
const char* panelText(int32_t entry, int32_t language);

// The title of the sound-file dialog of button 0 to 5 (strings 1 to 5, then all strings), in
// UTF-8 as the kit's file dialog reads it. "" for a button outside 0 to 5.
const char* dialogPrompt(int32_t button, int32_t language);

inline constexpr int32_t kPanelTextCount = 14;
inline constexpr int32_t kDialogPromptCount = 6;
