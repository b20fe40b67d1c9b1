// The list of every live object of a class stays exact, in the same order as moving the last one
// into each leaver's place, through leaving in bulk and places taken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/InstanceList.h"

namespace ostrel::test {
namespace {

struct Listed {
  InstanceList<Listed> listed_{this};
  static const std::vector<Listed*>& All() { return InstanceList<Listed>::All(); }
};

// What the list must read after each change: the last one fills each leaver's place.
void LeaveFrom(std::vector<Listed*>& expected, Listed* leaver) {
  auto at = std::find(expected.begin(), expected.end(), leaver);
  *at = expected.back();
  expected.pop_back();
}

TEST(InstanceList, OrderMatchesTheLastFillingEachPlaceThroughBulkLeavingAndReuse) {
  std::vector<std::unique_ptr<Listed>> live;
  std::vector<Listed*> expected;
  auto add = [&] {
    live.push_back(std::make_unique<Listed>());
    expected.push_back(live.back().get());
  };
  auto drop = [&](size_t i) {
    LeaveFrom(expected, live[i].get());
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
  };
  // A tower going in creation order, then one going from the top, then mixed changes that reuse
  // the freed places.
  for (int i = 0; i < 300; ++i) add();
  while (live.size() > 100) drop(0);
  ASSERT_EQ(Listed::All(), expected);
  for (int i = 0; i < 200; ++i) add();
  while (live.size() > 50) drop(live.size() - 1);
  ASSERT_EQ(Listed::All(), expected);
  std::mt19937 random(7);
  for (int step = 0; step < 2000; ++step) {
    if (live.empty() || random() % 3 != 0)
      add();
    else
      drop(random() % live.size());
    if (step % 97 == 0) {
      ASSERT_EQ(Listed::All(), expected) << "step " << step;
    }
  }
  EXPECT_EQ(Listed::All(), expected);
  live.clear();
  EXPECT_TRUE(Listed::All().empty());
}

}  // namespace
}  // namespace ostrel::test
