// SPDX-License-Identifier: ISC
#include "editor/EditorTexts.h"

#include "editor/EditorLanguage.h"

namespace {

// Mac Roman: 0xA9 is the copyright sign, 0x8E "é", 0x8F "è".
constexpr const char* kMakerLine = "\xA9 2026 Ovnr";

// Position is meaning here: panelText uses one entry number for both language tables, so a text
// added or moved must be added or moved in both, with kPanelTextCount to match. Too few entries
// would leave null pointers at the end.
constexpr const char* kEnglishPanel[kPanelTextCount] = {
    "",      kMakerLine, "About", "Duration", "Semi tone", "Cent", "Tenth",
    "dB",    "Pa/Ma",    "Jora",  "Jora",     "Jora",      "Karaj", "Main",
};

// The literals are broken after the accented byte because a hex escape takes in every hex digit
// that follows: unbroken, the "e" ending the fourth entry would be read as part of the escape.
constexpr const char* kFrenchPanel[kPanelTextCount] = {
    "",
    kMakerLine,
    "A Propos",
    "Dur\x8E" "e",
    "Demi ton",
    "Centi\x8F" "me",
    "Dixi\x8F" "me",
    "dB",
    "Pa/Ma",
    "Jora",
    "Jora",
    "Jora",
    "Karaj",
    "Main",
};

constexpr const char* kEnglishPrompts[kDialogPromptCount] = {
    "Select the sound file for the first string",
    "Select the sound file for the second string",
    "Select the sound file for the third string",
    "Select the sound file for the fourth string",
    "Select the sound file for the fifth string",
    "Select the sound file for all the strings",
};

// Accents are universal character names here, unlike the Mac Roman bytes of the panel tables, so
// the two kinds of text must not be swapped between their consumers.
constexpr const char* kFrenchPrompts[kDialogPromptCount] = {
    "S\u00e9lectionnez le fichier son pour la premi\u00e8re corde",
    "S\u00e9lectionnez le fichier son pour la seconde corde",
    "S\u00e9lectionnez le fichier son pour la troisi\u00e8me corde",
    "S\u00e9lectionnez le fichier son pour la quatri\u00e8me corde",
    "S\u00e9lectionnez le fichier son pour la cinqui\u00e8me corde",
    "S\u00e9lectionnez le fichier son pour toutes les cordes",
};

}  // namespace

// The range test comes before any table access, and German falls through to the English table.
const char* panelText(int32_t entry, int32_t language) {
  if (entry < 1 || entry >= kPanelTextCount) return "";
  return supportedLanguage(language) == kFrench ? kFrenchPanel[entry] : kEnglishPanel[entry];
}

const char* dialogPrompt(int32_t button, int32_t language) {
  if (button < 0 || button >= kDialogPromptCount) return "";
  return supportedLanguage(language) == kFrench ? kFrenchPrompts[button] : kEnglishPrompts[button];
}
