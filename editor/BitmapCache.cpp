// SPDX-License-Identifier: ISC
#include "editor/BitmapCache.h"

#include "listeners/LinkedList.h"
#include "platform/gui/gui/CBitmap.h"

namespace {

struct Entry {
  int32_t resourceId;
  CBitmap* bitmap;  // the cache's reference
};

// Searched from the first entry; a picture loaded for the first time is appended.
struct Cache {
  LinkedList<Entry> entries;

  Cache() = default;
  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;

  // The library unloads: the cache's references go, the first entry's first.
  ~Cache() {
    for (Entry& entry : entries) entry.bitmap->forget();
  }
};

Cache cache;

}  // namespace

CBitmap* getBitmap(int32_t resourceId) {
  if (Entry* entry = cache.entries.findFirst(
          [resourceId](const Entry& each) { return each.resourceId == resourceId; }))
    return entry->bitmap;
  return cache.entries.append({resourceId, new CBitmap(resourceId)}).bitmap;
}
