// SPDX-License-Identifier: ISC
#include "lv2/ui/StripTexts.h"

#include "editor/EditorLanguage.h"
#include "params/SaTuning.h"

namespace {

// Mac Roman: 0x8E "é".
constexpr StripTexts kEnglishTexts{"Sa",     "A4",       "Quality",      "Tempo sync",
                              "Variation", "Preset", "own settings",
                              {"Medium", "Correct", "High"},
                                   "Off",    "On"};
// The fields are filled by position, so the order must follow StripTexts. A hex escape takes in
// every hex digit after it: a letter a to f directly after \x8E would need a split literal.
constexpr StripTexts kFrenchTexts{"Sa",        "Diapason", "Qualit\x8E",   "Synchro tempo",
                             "Variation", "Pr\x8Er\x8Eglage", "r\x8Eglages propres",
                             {"Moyenne", "Correcte", "Haute"},
                                  "Non",       "Oui"};

// Indexed by semitones above Do.
constexpr const char* kFrenchNotes[12] = {"Do",  "Do#", "R\x8E",  "R\x8E#", "Mi",  "Fa",
                                          "Fa#", "Sol", "Sol#", "La",    "La#", "Si"};

}  // namespace

const StripTexts& stripTexts(int32_t language) {
  return supportedLanguage(language) == kFrench ? kFrenchTexts : kEnglishTexts;
}

// Note 69 gives 69 % 12 = 9, "La", and 69 / 12 - 2 = 3, hence "La3". Negative notes go to
// noteName() because their remainder could index before the table.
std::string saNoteText(int32_t note, int32_t language) {
  if (supportedLanguage(language) != kFrench || note < 0) return sa_tuning::noteName(note);
  return kFrenchNotes[note % 12] + std::to_string(note / 12 - 2);
}
