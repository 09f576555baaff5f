// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

#include "host/HostOptions.h"

namespace dronehost {

// The header of a two-channel WAVE file of `frames` frames, up to the first sample byte. Float
// samples get the 18-byte format chunk (with its zero extension size) and the fact chunk that
// readers expect of a non-PCM WAVE; `rf64` gives the 64-bit form for files past 4 GB. The
// header's length is the same for any frame count, so a header written first with the planned
// length can be rewritten in place with the real one.
std::string waveHeader(int sampleRate, SampleFormat format, int64_t frames, bool rf64);

// Bytes of one frame of two channels.
int waveFrameBytes(SampleFormat format);

}  // namespace dronehost
