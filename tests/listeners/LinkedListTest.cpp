// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "listeners/LinkedList.h"

namespace {

using Pair = std::pair<int, char>;  // key, tag telling duplicates apart

// Copies through the list's own iterators, so one comparison covers order, length and tags.
std::vector<Pair> contents(const LinkedList<Pair>& list) {
  return std::vector<Pair>(list.begin(), list.end());
}

// The key is captured by value, so the predicate stays valid after this call returns. It ignores
// the tag, so {1, 'a'} and {1, 'b'} match alike.
auto keyIs(int key) {
  return [key](const Pair& element) { return element.first == key; };
}

TEST(LinkedList, AppendKeepsArrivalOrderAndPushFrontReversesIt) {
  LinkedList<Pair> appended;
  LinkedList<Pair> pushed;
  for (const Pair& element : {Pair{1, 'a'}, Pair{2, 'a'}, Pair{1, 'b'}}) {
    appended.append(element);
    pushed.pushFront(element);
  }
  EXPECT_EQ(contents(appended), (std::vector<Pair>{{1, 'a'}, {2, 'a'}, {1, 'b'}}));
  EXPECT_EQ(contents(pushed), (std::vector<Pair>{{1, 'b'}, {2, 'a'}, {1, 'a'}}));

  // A search starts at the first node: the oldest appended duplicate, the newest pushed one.
  EXPECT_EQ(appended.findFirst(keyIs(1))->second, 'a');
  EXPECT_EQ(pushed.findFirst(keyIs(1))->second, 'b');
  EXPECT_EQ(appended.findFirst(keyIs(3)), nullptr);

  EXPECT_EQ(appended.size(), 3u);
  EXPECT_EQ(*appended.at(2), (Pair{1, 'b'}));
  EXPECT_EQ(appended.at(3), nullptr);
  // In an empty list index 0 is already past the end, as index 3 is with three elements.
  EXPECT_EQ(LinkedList<Pair>().at(0), nullptr);
}

TEST(LinkedList, RemoveFirstUnlinksOnlyTheFirstMatchWhereverItStands) {
  struct Case {
    int key;
    bool found;
    std::vector<Pair> left;
  };
  const Case cases[] = {
      {1, true, {{2, 'a'}, {1, 'b'}, {3, 'a'}}},  // the first node; its duplicate stays
      {2, true, {{1, 'a'}, {1, 'b'}, {3, 'a'}}},  // a middle node
      {3, true, {{1, 'a'}, {2, 'a'}, {1, 'b'}}},  // the last node
      {4, false, {{1, 'a'}, {2, 'a'}, {1, 'b'}, {3, 'a'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LinkedList<Pair> list;
    for (const Pair& element : {Pair{1, 'a'}, Pair{2, 'a'}, Pair{1, 'b'}, Pair{3, 'a'}})
      list.append(element);
    EXPECT_EQ(list.removeFirst(keyIs(c.key)), c.found);
    EXPECT_EQ(contents(list), c.left);
    list.append({9, 'z'});  // the tail is still linked correctly
    // For key 3 the last node has gone: three remain, the new one is the fourth, and at(3) must
    // reach it. An element hung on the removed node would not be found here.
    EXPECT_EQ(list.at(list.size() - 1)->first, 9);
  }
}

TEST(LinkedList, DestroysTheElementsOfTheNodesItFrees) {
  auto shared = std::make_shared<int>(7);
  {
    LinkedList<std::shared_ptr<int>> list;
    list.append(shared);
    list.pushFront(shared);
    list.append(shared);
    // One count for the local pointer and one for each of the three copies in the nodes.
    EXPECT_EQ(shared.use_count(), 4);
    // The predicate accepts any element, so exactly the first node goes.
    list.removeFirst([](const std::shared_ptr<int>&) { return true; });
    EXPECT_EQ(shared.use_count(), 3);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(shared.use_count(), 1);
    // Shows that the list can be filled again after clear(), and leaves one element for the
    // destructor at the end of the scope.
    list.append(shared);
  }
  EXPECT_EQ(shared.use_count(), 1);  // the destructor freed the last node
}

}  // namespace
