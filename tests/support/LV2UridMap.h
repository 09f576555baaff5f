// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/urid/urid.h>

#include <map>
#include <string>
#include <vector>

// A test host's URID map and unmap features: ids count up from 1 in the order URIs are first
// mapped. Not thread-safe: tests map on one thread (plug-ins map at instantiation).
class LV2UridMap {
public:
  LV2_URID map(const char* uri) {
    const auto [it, added] = ids.try_emplace(uri, static_cast<LV2_URID>(ids.size() + 1));
    if (added) uris.push_back(it->first);
    return it->second;
  }
  const char* unmap(LV2_URID id) const {
    return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr;
  }

  LV2_URID_Map mapFeature{this, [](LV2_URID_Map_Handle h, const char* uri) {
                            return static_cast<LV2UridMap*>(h)->map(uri);
                          }};
  LV2_URID_Unmap unmapFeature{this, [](LV2_URID_Unmap_Handle h, LV2_URID id) {
                                return static_cast<LV2UridMap*>(h)->unmap(id);
                              }};

private:
  std::map<std::string, LV2_URID> ids;
  std::vector<std::string> uris;
};
