// SPDX-License-Identifier: ISC
#include "engine/SoundFileCache.h"

// Keeps sound files by name with a use count; unloading takes an entry's sample but leaves the
// entry listed.
TampuraSoundFile* SoundFileCache::find(const std::string& name) const {
  const auto* entry = files.findFirst(
      [&name](const std::unique_ptr<TampuraSoundFile>& file) { return file->name == name; });
  return entry != nullptr ? entry->get() : nullptr;
}

// Searching first keeps names unique; the caller raises useCount itself.
TampuraSoundFile& SoundFileCache::entryFor(const std::string& name) {
  if (TampuraSoundFile* existing = find(name)) return *existing;
  return *files.pushFront(std::make_unique<TampuraSoundFile>(name));
}

// From 2 the count drops to 1 and null comes back; from 1 it reaches 0 and the entry unloads.
std::unique_ptr<AudioData> SoundFileCache::release(TampuraSoundFile& entry) {
  --entry.useCount;
  if (entry.useCount != 0) return nullptr;
  return entry.unload();
}
