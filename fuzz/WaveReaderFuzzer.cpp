// SPDX-License-Identifier: ISC
// The WAVE reader on arbitrary bytes, through its real path: the process's shared reader opens
// the input as a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "samples/AudioData.h"
#include "samples/AUDIOReader.h"  // before the byte source, which uses it
#include "fuzz/FuzzWorkDir.h"
#include "fuzz/LoadedRecordCheck.h"
#include "samples/SharedReaders.h"
#include "samples/WAVEReader_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzWorkDir::get().write("input.wav", data, size);
  if (path.empty()) return 0;
  AudioData record;
  if (sharedWaveReader().openFile(path.c_str(), record)) checkLoadedRecord(record, size);
  return 0;
}
