#include "TampuraSoundFile.h"

#include "AudioResource.h"

AudioData* TampuraSoundFile::obtainData() {
  if (!loadAttempted) {
    loadAttempted = true;
    if (!name.empty()) {
      AudioResource resource(name);
      if (resource.ok) data = std::move(resource.data);
    }
  }
  return data.get();
}

std::unique_ptr<AudioData> TampuraSoundFile::unload() {
  if (!loadAttempted) return nullptr;
  loadAttempted = false;
  return std::move(data);
}
