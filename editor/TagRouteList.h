#pragma once

#include <cstdint>

// Routes from control tags to widget groups: a singly linked list of {next, base tag, index,
// group}, each route pushed at the head. A route matches the control whose tag is base + index.
// Owns its nodes, never the groups. Main thread.
template <class Group>
class TagRouteList {
public:
  struct Route {
    Route* next;
    int32_t baseTag;
    int32_t index;
    Group* group;
  };

  TagRouteList() = default;
  ~TagRouteList() {
    while (head_ != nullptr) {
      Route* gone = head_;
      head_ = head_->next;
      delete gone;
    }
  }
  TagRouteList(const TagRouteList&) = delete;
  TagRouteList& operator=(const TagRouteList&) = delete;

  void push(int32_t baseTag, int32_t index, Group* group) {
    head_ = new Route{head_, baseTag, index, group};
  }

  // The first route from the head that matches the tag and has a group; null when none.
  const Route* find(int32_t tag) const {
    for (const Route* route = head_; route != nullptr; route = route->next) {
      if (static_cast<int64_t>(route->baseTag) + route->index == tag && route->group != nullptr)
        return route;
    }
    return nullptr;
  }

private:
  Route* head_ = nullptr;
};
