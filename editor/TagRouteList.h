// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "listeners/LinkedList.h"

// A route from a control tag to a widget group: it matches the control whose tag is
// base + index, and only while it has a group. Not owning the group.
template <class Group>
struct TagRoute {
  int32_t baseTag;
  int32_t index;
  Group* group;

  bool matches(int32_t tag) const {
    return static_cast<int64_t>(baseTag) + index == tag && group != nullptr;
  }
};

// Each route is pushed at the front, and a tag takes the first route from the front that
// matches it. Control thread.
template <class Group>
using TagRouteList = LinkedList<TagRoute<Group>>;

template <class Group>
const TagRoute<Group>* findRoute(const TagRouteList<Group>& routes, int32_t tag) {
  return routes.findFirst([tag](const TagRoute<Group>& route) { return route.matches(tag); });
}
