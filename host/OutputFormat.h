// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/HostOptions.h"

// The containers a render can be written in, chosen by the output's extension, and the sample
// formats each holds.
namespace dronehost {

// The extensions, for messages: ".wav, .flac, .aiff, .ogg".
std::string_view knownExtensions();

// The container named by the extension of `path` (in any case); WAVE for a name without one
// (a device such as /dev/null) and for standard output ("-"); nothing for another extension.
std::optional<Container> containerFor(const std::string& path);

std::string_view containerName(Container container);

// Whether `container` holds samples of `format`; Ogg Vorbis holds no sample format at all.
bool holdsFormat(Container container, SampleFormat format);
bool hasSampleFormat(Container container);
// The format a render gets without --format.
SampleFormat defaultFormat(Container container);

// The most frames of `format` that one file of `container` holds: AIFF counts its bytes in 32
// bits and FLAC its frames in 36, while WAVE turns to RF64 and Ogg counts in 64 bits.
int64_t maxFrames(Container container, SampleFormat format);
// Why more frames are refused, naming the containers that would hold them.
std::string tooLongFor(Container container);

}  // namespace dronehost
