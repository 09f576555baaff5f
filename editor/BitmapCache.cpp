#include "BitmapCache.h"

#include "gui/CBitmap.h"

namespace {

// A singly linked list searched from its first entry; the first entry is a fixed head that
// holds id -1 until the first picture is loaded.
struct Entry {
  Entry* next;
  int32_t resourceId;
  CBitmap* bitmap;
};

struct Cache {
  Entry head{nullptr, -1, nullptr};

  Cache() = default;
  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;

  // The library unloads: the cache's references go.
  ~Cache() {
    if (head.bitmap != nullptr) head.bitmap->forget();
    while (head.next != nullptr) {
      Entry* gone = head.next;
      head.next = gone->next;
      gone->bitmap->forget();
      delete gone;
    }
  }
};

Cache cache;

}  // namespace

CBitmap* getBitmap(int32_t resourceId) {
  Entry* last = &cache.head;
  for (Entry* entry = &cache.head; entry != nullptr; entry = entry->next) {
    if (entry->bitmap != nullptr && entry->resourceId == resourceId) return entry->bitmap;
    last = entry;
  }
  auto* bitmap = new CBitmap(resourceId);
  if (cache.head.bitmap == nullptr) {
    cache.head.resourceId = resourceId;
    cache.head.bitmap = bitmap;
  } else {
    last->next = new Entry{nullptr, resourceId, bitmap};
  }
  return bitmap;
}
