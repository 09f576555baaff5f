// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <string>

#include "params/VstParameterHandler.h"

// The sound-file names that the host's saved state carries beside the parameter values, as a
// sound-file section of the program text format: "STRING_COUNT=<count>", then one
// "<slot key>=<file name>" line per slot (an empty name when the slot has no file), each line
// terminated by one NUL byte. Written and read on the thread of the host's state call.
std::string writeSoundFileStateText(const VstParameterHandler& handler);

// Attaches the named files of such a text; a text that does not start with its STRING_COUNT
// line touches no file. Reads never go past `size` bytes.
void readSoundFileStateText(VstParameterHandler& handler, const char* text, std::ptrdiff_t size);
