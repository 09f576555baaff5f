// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

class CViewContainer;

// Adds the panel's fixed texts (the version, the maker's line, "About", the row and column
// headings) in the language given, in the order of their entries. The shruti panel has no gap
// row and no string names, so it leaves out "Duration" and the five column headings.
void addStaticTexts(CViewContainer& container, int32_t language, const char* version,
                    bool miravel);
