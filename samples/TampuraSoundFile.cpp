// SPDX-License-Identifier: ISC
#include "samples/TampuraSoundFile.h"

#include "samples/AudioResource.h"

// Loads the named file once and then hands out the held record. The flag is set before loading, so
// failures stick too.
AudioData* TampuraSoundFile::obtainData(const ResourceLocator* resources) {
  if (!loadAttempted) {
    loadAttempted = true;
    if (name.empty()) {
      result = SoundFileResult::failed(SoundFileStatus::NoName, "no sound file");
    } else {
      AudioResource resource(name, resources);
      result = resource.result;
      if (resource.ok) data = std::move(resource.data);
    }
  }
  return data.get();
}

// After a failed load this returns null but still permits a retry.
std::unique_ptr<AudioData> TampuraSoundFile::unload() {
  if (!loadAttempted) return nullptr;
  loadAttempted = false;
  return std::move(data);
}
