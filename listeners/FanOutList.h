// SPDX-License-Identifier: ISC
#pragma once

#include "listeners/LinkedList.h"

// What the five fan-out lists share. A list is itself a listener of its group: the editor holds
// it in place of the engine, each setter reaches every receiver (the last one added first, so
// the engine, added after the host view, takes a value before the host's parameter store), and
// each getter is answered by the source alone.
// Receivers and source are not owned; each must leave the list, or the list be destroyed, before
// it goes away. The lists are changed only while a view is built or torn down.
template <class Listener>
class FanOutList : public Listener {
public:
  // Appends a receiver at the end; a receiver added twice is reached twice.
  void add(Listener& listener) { receivers.append(&listener); }
  // Unlinks the first entry of the receiver; nothing happens when there is none.
  void remove(const Listener& listener) {
    receivers.removeFirst([&](const Listener* receiver) { return receiver == &listener; });
  }

  // The listener that answers the getters, or none.
  void setSource(Listener* listener) { source = listener; }
  Listener* getSource() const { return source; }

protected:
  FanOutList() = default;

  template <class... Params, class... Args>
  void fanOut(void (Listener::*setter)(Params...), Args... args) {
    // Each receiver is found afresh by its position, so one that removes itself while it is
    // called neither cuts the walk short nor leaves it on a freed node; a receiver added during
    // the walk is not called.
    for (std::size_t position = receivers.size(); position-- > 0;) {
      if (Listener** receiver = receivers.at(position)) ((*receiver)->*setter)(args...);
    }
  }

  // Without a source a getter answers the neutral value of its type (0, 0.0, false) instead of
  // following a null reference.
  template <class Result, class... Params, class... Args>
  Result answer(Result (Listener::*getter)(Params...) const, Args... args) const {
    return source != nullptr ? (source->*getter)(args...) : Result{};
  }

private:
  LinkedList<Listener*> receivers;  // in the order they were added; not owned
  Listener* source = nullptr;
};
