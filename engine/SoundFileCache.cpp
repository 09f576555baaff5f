#include "SoundFileCache.h"

SoundFileCache::~SoundFileCache() {
  while (first != nullptr) {
    Node* gone = first;
    first = first->next;
    delete gone;
  }
}

TampuraSoundFile* SoundFileCache::find(const std::string& name) const {
  for (Node* node = first; node != nullptr; node = node->next) {
    if (node->file->name == name) return node->file.get();
  }
  return nullptr;
}

TampuraSoundFile& SoundFileCache::entryFor(const std::string& name) {
  if (TampuraSoundFile* existing = find(name)) return *existing;
  first = new Node{first, std::make_unique<TampuraSoundFile>(name)};
  return *first->file;
}

std::unique_ptr<AudioData> SoundFileCache::release(TampuraSoundFile& entry) {
  --entry.useCount;
  if (entry.useCount != 0) return nullptr;
  return entry.unload();
}
