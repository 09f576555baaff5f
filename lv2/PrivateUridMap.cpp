// SPDX-License-Identifier: ISC
#include "lv2/PrivateUridMap.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Numbers URI strings from one mutex-guarded table, kept in function-local statics.
struct Uris {
  std::mutex mutex;
  std::map<std::string, LV2_URID, std::less<>> ids;
};

LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
  auto& uris = *static_cast<Uris*>(handle);
  const std::lock_guard lock(uris.mutex);
  // size + 1 starts ids at 1, as LV2 reserves 0; a known URI keeps its id.
  const auto [at, added] = uris.ids.try_emplace(uri, static_cast<LV2_URID>(uris.ids.size() + 1));
  return at->second;
}

}  // namespace

LV2_URID_Map& privateUridMap() {
  static Uris uris;
  static LV2_URID_Map map{&uris, mapUri};
  return map;
}
