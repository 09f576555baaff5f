// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

// The one list of the plug-in: a singly linked list of nodes {next, element}. An element is
// appended at the end or pushed at the front, as its owner's order requires, and every search
// starts at the first node, so the first match wins: among appended elements the one added
// first, among pushed ones the one added last.
//
// The list owns its nodes and the elements in them, never what an element points to. It has no
// lock: each owner says on which thread it changes the list. Walking it allocates nothing;
// changing it allocates or frees one node, so the render thread never changes a list.
template <class Element>
class LinkedList {
  struct Node {
    Node* next;
    Element element;
  };

  template <class Value, class NodePointer>
  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<Value>;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    explicit Iterator(NodePointer node) : node_(node) {}
    Value& operator*() const { return node_->element; }
    Value* operator->() const { return &node_->element; }
    Iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

  private:
    NodePointer node_;
  };

public:
  // From the first node to the last. Removing the element a walk stands on ends that walk's
  // validity; a caller that may do so walks by position with at() instead.
  using iterator = Iterator<Element, Node*>;
  using const_iterator = Iterator<const Element, const Node*>;

  LinkedList() = default;
  ~LinkedList() { clear(); }
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;

  // Links a new last node; an element added twice is there twice.
  Element& append(Element element) {
    Node** link = &first_;
    while (*link != nullptr) link = &(*link)->next;
    *link = new Node{nullptr, std::move(element)};
    return (*link)->element;
  }

  // Links a new first node.
  Element& pushFront(Element element) {
    first_ = new Node{first_, std::move(element)};
    return first_->element;
  }

  // The first element, from the first node, for which `matches` answers true; null when none.
  template <class Match>
  Element* findFirst(Match&& matches) {
    for (Node* node = first_; node != nullptr; node = node->next) {
      if (matches(std::as_const(node->element))) return &node->element;
    }
    return nullptr;
  }
  template <class Match>
  const Element* findFirst(Match&& matches) const {
    return const_cast<LinkedList*>(this)->findFirst(std::forward<Match>(matches));
  }

  // Unlinks and destroys the first element for which `matches` answers true; false when none.
  template <class Match>
  bool removeFirst(Match&& matches) {
    for (Node** link = &first_; *link != nullptr; link = &(*link)->next) {
      if (matches(std::as_const((*link)->element))) {
        Node* gone = *link;
        *link = gone->next;
        delete gone;
        return true;
      }
    }
    return false;
  }

  // The element at a position counted from the first node; null past the end.
  Element* at(std::size_t position) {
    Node* node = first_;
    for (; node != nullptr && position > 0; --position) node = node->next;
    return node != nullptr ? &node->element : nullptr;
  }
  const Element* at(std::size_t position) const {
    return const_cast<LinkedList*>(this)->at(position);
  }

  std::size_t size() const {
    std::size_t count = 0;
    for (const Node* node = first_; node != nullptr; node = node->next) ++count;
    return count;
  }
  bool empty() const { return first_ == nullptr; }

  // Destroys every node, the first one first.
  void clear() {
    while (first_ != nullptr) {
      Node* gone = first_;
      first_ = first_->next;
      delete gone;
    }
  }

  iterator begin() { return iterator(first_); }
  iterator end() { return iterator(nullptr); }
  const_iterator begin() const { return const_iterator(first_); }
  const_iterator end() const { return const_iterator(nullptr); }

private:
  Node* first_ = nullptr;
};
