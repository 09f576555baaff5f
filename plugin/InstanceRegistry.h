// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>

#include "listeners/LinkedList.h"
#include "platform/audiounit/au/ComponentInstance.h"

// The process-wide list of one engine family's open components, through which a view finds the
// plug-in of the component instance it is given. Plugin is KelvaroAbstractAU or
// MiravelAbstractAU, so each family has a list of its own. Entries are appended at construction
// and the first one of an instance is removed at destruction.
//
// Control thread only, without a lock: it changes only when a component opens or closes.
template <class Plugin>
class InstanceRegistry {
public:
  struct Entry {
    ComponentInstance instance;
    Plugin* plugin;
  };

  static void append(ComponentInstance instance, Plugin* plugin) {
    entries().append({instance, plugin});
  }

  static void remove(ComponentInstance instance) {
    entries().removeFirst([instance](const Entry& entry) { return entry.instance == instance; });
  }

  // The plug-in of the first entry of this instance; null when none.
  static Plugin* find(ComponentInstance instance) {
    const Entry* entry =
        entries().findFirst([instance](const Entry& each) { return each.instance == instance; });
    return entry != nullptr ? entry->plugin : nullptr;
  }

  static size_t size() { return entries().size(); }

private:
  // Made on first use and never destroyed, so a component closed while the process exits still
  // finds its list.
  static LinkedList<Entry>& entries() {
    static auto* list = new LinkedList<Entry>;
    return *list;
  }
};
