// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string_view>

// The editor's languages. German has no texts of its own and shows the English ones.
enum EditorLanguage : int32_t { kEnglish = 0, kFrench = 1, kGerman = 2 };

// The language for a locale identifier ("fr_FR", "de_CH", "en_US"): its first two letters,
// compared without regard to case; English for anything else, and for an identifier shorter
// than two characters.
int32_t languageFromLocaleIdentifier(std::string_view identifier);

// A language index as the text tables take it: anything but French or German is English.
int32_t supportedLanguage(int32_t language);
