// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "samples/AudioData.h"
#include "samples/NamedObj.h"
#include "samples/SoundFileStatus.h"

class ResourceLocator;

// One named, use-counted entry of an engine's sound-file cache. The sample is decoded the first
// time a string uses the file and released when no string uses it any more.
// Loader thread only: obtaining and unloading may read files and free memory.
class TampuraSoundFile : public NamedObj {
public:
  explicit TampuraSoundFile(std::string fileName) : NamedObj(std::move(fileName)) {}
  ~TampuraSoundFile() override = default;

  // The decoded sample, loading it by name on the first call after creation or unloading (a
  // built-in one found through `resources`). A failed load (or an empty name) is not retried
  // until the file has been unloaded; `result` keeps why it failed.
  AudioData* obtainData(const ResourceLocator* resources = nullptr);

  // Back to "not loaded" so that the next use reads the file again. The released record is
  // handed to the caller, who frees it once no render can still be reading it; null when
  // nothing was loaded.
  std::unique_ptr<AudioData> unload();

  std::unique_ptr<AudioData> data;
  bool loadAttempted = false;
  SoundFileResult result;  // of the last load
  int32_t useCount = 0;
};
