/*
 * Checks that ActiveList keeps its items in the order added and stays consistent when a visitor
 * changes it. Random adds and removes go to the list and to a simple model, a vector or PlainList,
 * and both must then visit the same items in the same order. The generators have fixed seeds, so a
 * failing round comes up again on the next run.
 */
#include "engine/base/active_list.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>

#include "support/engine_test.h"

namespace Engine {
namespace {

std::vector<int> Visited(ActiveList<int>& list) {
  std::vector<int> visited;
  list.ForEach([&](int& item) { visited.push_back(item); });
  return visited;
}

TEST(ActiveList, KeepsTheOrderAddedThroughAnyMixOfAddsAndRemoves) {
  std::vector<int> items(2'000);
  // Each value equals its index, so comparing visited values also tells which items were visited.
  std::iota(items.begin(), items.end(), 0);
  ActiveList<int> list;
  std::vector<int> expected;
  std::mt19937 random(7);
  for (int round = 0; round < 20'000; ++round) {
    int& item = items[random() % items.size()];
    // A third of the draws remove and the rest add, often an item that is already gone or already
    // there. Such a call must change nothing, not even the item's place.
    if (random() % 3 == 0) {
      list.Remove(item);
      std::erase(expected, item);
    } else {
      list.Add(item);
      if (std::ranges::find(expected, item) == expected.end()) expected.push_back(item);
    }
    if (round % 997 == 0) ASSERT_EQ(Visited(list), expected) << "after " << round;
  }
  EXPECT_EQ(list.Size(), expected.size());
  for (int& item : items) list.Remove(item);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(Visited(list), std::vector<int>());
}

// While 0 is visited, 1 is removed and 3 added: this visit yields 0 and 2, the next one 0, 2 and
// 3.
TEST(ActiveList, AVisitSkipsWhatIsRemovedAndLeavesWhatIsAddedForTheNext) {
  std::vector<int> items = {0, 1, 2, 3};
  ActiveList<int> list;
  for (int i = 0; i < 3; ++i) list.Add(items[i]);
  std::vector<int> visited;
  list.ForEach([&](int& item) {
    visited.push_back(item);
    if (item == 0) {
      list.Remove(items[1]);
      list.Add(items[3]);
    }
  });
  EXPECT_EQ(visited, (std::vector<int>{0, 2}));
  EXPECT_EQ(Visited(list), (std::vector<int>{0, 2, 3}));
}

/// The list as plainly as it can be put: a search for each item, and a gap where one was removed.
class PlainList {
 public:
  void Add(int& item) {
    if (std::ranges::find(items_, &item) == items_.end()) items_.push_back(&item);
  }
  void Remove(int& item) {
    const auto found = std::ranges::find(items_, &item);
    if (found == items_.end()) return;
    // Erasing during a visit would shift later items under the index of a running ForEach, which
    // would then pass one over. A null keeps the places.
    if (visits_ > 0) {
      *found = nullptr;
    } else {
      items_.erase(found);
    }
  }
  std::size_t Size() const { return items_.size() - std::ranges::count(items_, nullptr); }
  template <class Visit>
  void ForEach(Visit&& visit) {
    // Only an outermost visit may close the gaps, since a nested one would move items under the
    // outer one's index.
    if (visits_ == 0) std::erase(items_, nullptr);
    ++visits_;
    // The count is fixed at the start, so items added meanwhile wait for the next visit. An index
    // stays good when push_back reallocates, where an iterator would not.
    for (std::size_t i = 0, count = items_.size(); i < count; ++i) {
      if (items_[i]) visit(*items_[i]);
    }
    --visits_;
  }

 private:
  std::vector<int*> items_;
  // How many calls of ForEach are running, one inside another.
  int visits_ = 0;
};

TEST(ActiveList, VisitsAsAPlainListDoesWhateverTheVisitedChange) {
  std::vector<int> items(1'000);
  std::iota(items.begin(), items.end(), 0);
  ActiveList<int> list;
  PlainList plain;
  std::mt19937 random(3);
  // Each change is drawn once and made to both lists, so that they must agree.
  const auto change = [&](auto& into, std::uint32_t draw) {
    // A quarter of the draws pick among the first 40 items, so that the same ones are often
    // removed and added again.
    int& item = items[(draw >> 8) % (draw % 4 == 0 ? 40 : items.size())];
    if (draw % 8 < 3) {
      into.Remove(item);
    } else {
      into.Add(item);
    }
  };
  for (int round = 0; round < 200; ++round) {
    // Now mostly adds, now mostly removes, so that the table both grows and empties.
    const int bias = round % 40 < 20 ? 0 : 5;
    for (int i = 0; i < 200; ++i) {
      const std::uint32_t draw = (random() & ~7U) | ((random() % 8 + bias) % 8);
      change(list, draw);
      change(plain, draw);
    }
    ASSERT_EQ(list.Size(), plain.Size());

    std::vector<std::uint32_t> draws(400);
    std::ranges::generate(draws, [&] { return random(); });
    // Both lists replay the same draws from the first. A visited item uses four, three for changes
    // and one that starts a nested visit one time in fifty, so the 400 last for 100 items. Inner
    // items are recorded negated to tell them from outer ones.
    const auto visit = [&](auto& into) {
      std::vector<int> visited;
      std::size_t next = 0;
      into.ForEach([&](int& item) {
        visited.push_back(item);
        for (int i = 0; i < 3 && next < draws.size(); ++i) change(into, draws[next++]);
        if (next < draws.size() && draws[next++] % 50 == 0) {
          into.ForEach([&](int& inner) { visited.push_back(-inner); });
        }
      });
      return visited;
    };
    ASSERT_EQ(visit(list), visit(plain)) << "in round " << round;
    ASSERT_EQ(Visited(list),
              [&] {
                std::vector<int> visited;
                plain.ForEach([&](int& item) { visited.push_back(item); });
                return visited;
              }())
        << "in round " << round;
  }
}

}  // namespace
}  // namespace Engine
