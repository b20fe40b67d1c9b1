// Wiring checks stop a debug build at a missing link and cost nothing once the link is there.
#include <gtest/gtest.h>

#include "platform/Assert.h"

namespace ostrel::test {
namespace {

TEST(WiringCheck, AMissingLinkStopsADebugBuildWithItsMessage) {
  [[maybe_unused]] int* link = nullptr;
  [[maybe_unused]] int target = 0;
  [[maybe_unused]] int* wired = &target;
  OSTREL_ASSERT_WIRED(wired, "not reached");
#ifndef NDEBUG
  EXPECT_DEATH(OSTREL_ASSERT_WIRED(link, "the crane has no head"),
               "wiring check failed: the crane has no head");
#else
  OSTREL_ASSERT_WIRED(link, "compiled away");
#endif
}

}  // namespace
}  // namespace ostrel::test
