// SPDX-License-Identifier: ISC
#include "editor/EditorLanguage.h"

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view identifier, std::string_view prefix) {
  if (identifier.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only the identifier is lowered, so the prefix must be given in lower case; "FR_ca" matches
    // "fr", but a prefix "FR" would match nothing.
    if (lowerAscii(identifier[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

int32_t languageFromLocaleIdentifier(std::string_view identifier) {
  if (startsWithIgnoringCase(identifier, "fr")) return kFrench;
  if (startsWithIgnoringCase(identifier, "de")) return kGerman;
  return kEnglish;
}

// Folds stray indexes such as -1 or 7 into English, so callers can compare the result with kFrench
// and treat the rest as English.
int32_t supportedLanguage(int32_t language) {
  return language == kFrench || language == kGerman ? language : kEnglish;
}
