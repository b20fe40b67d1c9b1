#include <bullet/LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/physics/BulletMemory.h"

namespace ostrel::test {
namespace {

// A step's churn (bodies rejoining, trigger tests) must come back from the free lists, and
// every block, kept or not, must be whole and aligned as asked.
TEST(BulletMemoryTest, FreedBlocksComeBackForTheirSizeAndKeepTheirAlignment) {
  ostrel::UseRecycledBulletMemory();
  struct Case {
    int size, alignment;
    bool reused;
  };
  for (Case c : {Case{1, 16, true}, Case{24, 16, true}, Case{1024, 16, true}, Case{1025, 16, false},
                 Case{100, 64, false}, Case{0, 16, true}}) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
    void* a = btAlignedAlloc(c.size, c.alignment);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % c.alignment, 0u);
    std::memset(a, 0xab, c.size);
    void* other = btAlignedAlloc(c.size, c.alignment);  // a live block is never handed out twice
    EXPECT_NE(other, a);
    btAlignedFree(a);
    void* again = btAlignedAlloc(c.size, c.alignment);
    if (c.reused) {
      EXPECT_EQ(again, a);
    }
    btAlignedFree(again);
    btAlignedFree(other);
  }
}

}  // namespace
}  // namespace ostrel::test
