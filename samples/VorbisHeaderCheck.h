// SPDX-License-Identifier: ISC
#pragma once

// What the Ogg stream a file begins with holds as its Vorbis headers. The decoding library loses
// memory when it fails to read those headers, so the SndfileDecoder checks them first and hands
// it only a stream whose three header packets are whole. Loader thread.
enum class VorbisHeaders {
  NotVorbis,  // no Ogg stream, or one of another codec: the library decides
  Whole,      // the identification, comment and setup headers all parse
  Broken,     // a Vorbis stream whose headers are cut short or damaged
};

// Reads the file behind `descriptor` from its start (without moving its offset) up to the end
// of the third header packet.
VorbisHeaders checkVorbisHeaders(int descriptor);
