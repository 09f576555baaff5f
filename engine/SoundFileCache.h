// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "listeners/LinkedList.h"
#include "samples/TampuraSoundFile.h"

// An engine's sound files, one entry per name ever used, each counting the strings that use it.
// A new entry is pushed at the front; lookups walk from the front. Loader thread only (see
// SoundFileSlots).
class SoundFileCache {
public:
  SoundFileCache() = default;
  SoundFileCache(const SoundFileCache&) = delete;
  SoundFileCache& operator=(const SoundFileCache&) = delete;

  // The entry with exactly this name, created (not loaded, use count 0) when there is none.
  TampuraSoundFile& entryFor(const std::string& name);

  // One string fewer uses the entry. When none is left, the entry goes back to "not loaded" and
  // its sample is handed out, to be freed once no render can read it any more.
  std::unique_ptr<AudioData> release(TampuraSoundFile& entry);

  // The entry with this name, or null.
  TampuraSoundFile* find(const std::string& name) const;

private:
  LinkedList<std::unique_ptr<TampuraSoundFile>> files;
};
