// SPDX-License-Identifier: ISC
#pragma once

#include <string>

#include "samples/AIFFReader_File.h"
#include "samples/AudioData.h"
#include "tests/support/ByteWriter.h"
#include "samples/SharedReaders.h"
#include "tests/support/TempDir.h"
#include "samples/WAVEReader_File.h"

namespace fixtures {

// Writes the bytes to a temporary file and decodes it with the process's shared reader.
template <class Reader>
bool decodeWith(Reader& reader, const ByteWriter& bytes, AudioData& out,
                const char* fileName = "fixture") {
  TempDir dir;
  const std::string path = dir.file(fileName);
  if (!bytes.save(path)) return false;
  return reader.openFile(path.c_str(), out);
}

inline bool decodeWave(const ByteWriter& bytes, AudioData& out) {
  return decodeWith(sharedWaveReader(), bytes, out, "fixture.wav");
}

inline bool decodeAiff(const ByteWriter& bytes, AudioData& out) {
  return decodeWith(sharedAiffReader(), bytes, out, "fixture.aif");
}

}  // namespace fixtures
