// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>

#include "params/VstParameterHandler.h"

// Applies a program text to the handler, line by line and at once, in the order of the lines:
//   FLOAT_COUNT=n, then n parameter lines (key of the parameter table = number),
//   STRING_COUNT=m, then m sound-file lines (sound-file slot key = file name).
// A first line other than FLOAT_COUNT is skipped. Counted lines whose keys the handler does not
// know are consumed and count; a second count line other than STRING_COUNT ends the parse before
// any sound file is touched; whatever follows the m-th sound-file line is ignored. Of several
// sound-file lines for one slot only the last is applied, at its place. Malformed numbers read
// as 0. Reads never go past `size` bytes.
void parseProgramText(VstParameterHandler& handler, const char* text, std::ptrdiff_t size);

// A text that is a sound-file section alone, as the saved host state carries it: the
// STRING_COUNT line first, then its sound-file lines, read as above.
void parseSoundFileSection(VstParameterHandler& handler, const char* text, std::ptrdiff_t size);
