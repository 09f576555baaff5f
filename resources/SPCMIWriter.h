// SPDX-License-Identifier: ISC
#pragma once

#include <string>

#include "resources/StereoSample.h"

// Writes a sample in the program's own format: the text header line
//   ver=1,ch=2,bps=4,sr=<rate>,frames=<n>,dataStart=<offset>,name=<name>\n
// zero bytes up to dataStart, then the frames interleaved (left, right) as 32-bit IEEE floats,
// least significant byte first. `name` is one word of at most 30 characters. False when the
// file cannot be written. With `sixteenBits` the frames are 16-bit integers instead (bps=2),
// rounded, for sets whose size matters more than their last bits. `moreHeader`, when not empty,
// is written right after the header line (text lines the reader of the samples skips), and the
// data then starts at the next multiple of 128 bytes.
bool writeSPCMI(const std::string& path, const std::string& name, const StereoSample& sample,
                bool sixteenBits = false, const std::string& moreHeader = {});
