// SPDX-License-Identifier: ISC
// The AIFF and AIFC reader on arbitrary bytes, through its real path: the process's shared
// reader opens the input as a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "samples/AIFFReader_File.h"
#include "samples/AudioData.h"
#include "fuzz/FuzzWorkDir.h"
#include "fuzz/LoadedRecordCheck.h"
#include "samples/SharedReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzWorkDir::get().write("input.aif", data, size);
  if (path.empty()) return 0;
  AudioData record;
  if (sharedAiffReader().openFile(path.c_str(), record)) checkLoadedRecord(record, size);
  return 0;
}
