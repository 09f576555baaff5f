#pragma once

#include <cstddef>

#include "au/ComponentInstance.h"

// The process-wide list of one engine family's open components, through which a view finds the
// plug-in of the component instance it is given. Plugin is KelvaroAbstractAU or
// MiravelAbstractAU, so each family has a list of its own. A singly linked list: entries are
// appended at construction and the first one of an instance is removed at destruction.
//
// Main thread only, without a lock: it changes only when a component opens or closes.
template <class Plugin>
class InstanceRegistry {
public:
  struct Entry {
    ComponentInstance instance;
    Plugin* plugin;
  };

  static void append(ComponentInstance instance, Plugin* plugin) {
    Node* node = new Node{nullptr, {instance, plugin}};
    Node** tail = &head;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
  }

  static void remove(ComponentInstance instance) {
    for (Node** link = &head; *link != nullptr; link = &(*link)->next) {
      if ((*link)->element.instance == instance) {
        Node* gone = *link;
        *link = gone->next;
        delete gone;
        return;
      }
    }
  }

  // The plug-in of the first entry of this instance; null when none.
  static Plugin* find(ComponentInstance instance) {
    for (const Node* node = head; node != nullptr; node = node->next) {
      if (node->element.instance == instance) return node->element.plugin;
    }
    return nullptr;
  }

  static size_t size() {
    size_t count = 0;
    for (const Node* node = head; node != nullptr; node = node->next) ++count;
    return count;
  }

private:
  struct Node {
    Node* next;
    Entry element;
  };

  static inline Node* head = nullptr;
};
