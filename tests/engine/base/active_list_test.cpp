#include "engine/base/active_list.h"

#include <algorithm>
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
  std::iota(items.begin(), items.end(), 0);
  ActiveList<int> list;
  std::vector<int> expected;
  std::mt19937 random(7);
  for (int round = 0; round < 20'000; ++round) {
    int& item = items[random() % items.size()];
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

}  // namespace
}  // namespace Engine
