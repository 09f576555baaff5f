// SPDX-License-Identifier: ISC
// The SPCMI reader on arbitrary bytes, the way a user's file reaches it: a name ending in
// ".spcmi" given to the loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "samples/AudioResource.h"
#include "fuzz/FuzzWorkDir.h"
#include "fuzz/LoadedRecordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzWorkDir::get().write("input.spcmi", data, size);
  if (path.empty()) return 0;
  AudioResource resource(path);
  if (resource.ok) checkLoadedRecord(*resource.data, size);
  return 0;
}
