#pragma once

#include <cstddef>

// The receivers of a fan-out list: a singly linked list of nodes {next, listener}, in the order
// in which they were added. The list owns its nodes, never the listeners.
// Changed only while a view is built or torn down (main thread); walking it allocates nothing.
template <class Listener>
class ReceiverList {
public:
  ReceiverList() = default;
  ~ReceiverList() {
    while (first != nullptr) {
      Node* gone = first;
      first = first->next;
      delete gone;
    }
  }
  ReceiverList(const ReceiverList&) = delete;
  ReceiverList& operator=(const ReceiverList&) = delete;

  // Appends a node at the end; a listener added twice is there twice.
  void add(Listener& listener) {
    Node** link = &first;
    while (*link != nullptr) link = &(*link)->next;
    *link = new Node{nullptr, &listener};
  }

  // Unlinks the first node that refers to the listener; nothing happens when there is none.
  void remove(const Listener& listener) {
    for (Node** link = &first; *link != nullptr; link = &(*link)->next) {
      if ((*link)->listener == &listener) {
        Node* gone = *link;
        *link = gone->next;
        delete gone;
        return;
      }
    }
  }

  std::size_t size() const {
    std::size_t count = 0;
    for (const Node* node = first; node != nullptr; node = node->next) ++count;
    return count;
  }

  // The receiver at a position counted from the first node added; null past the end.
  Listener* at(std::size_t position) const {
    const Node* node = first;
    for (; node != nullptr && position > 0; --position) node = node->next;
    return node != nullptr ? node->listener : nullptr;
  }

  // Calls `call` on every receiver in the order they were added.
  template <class Call>
  void forEach(Call&& call) const {
    for (const Node* node = first; node != nullptr; node = node->next) call(*node->listener);
  }

  // Calls `call` on every receiver, the last one added first. Each receiver is found afresh by
  // its position, so a receiver that removes itself while it is called does not cut the walk
  // short nor leave it on a freed node; a receiver added during the walk is not called.
  template <class Call>
  void forEachLastAddedFirst(Call&& call) const {
    for (std::size_t position = size(); position-- > 0;) {
      if (Listener* listener = at(position)) call(*listener);
    }
  }

private:
  struct Node {
    Node* next;
    Listener* listener;
  };

  Node* first = nullptr;
};
