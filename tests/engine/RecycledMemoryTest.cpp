// Objects, components, tweens and routine frames reuse freed blocks: a handle kept from before
// must never reach whatever took its target's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/RecycledMemory.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "support/WorldFixture.h"

using namespace ostrel;

namespace {
class RecycledMemoryTest : public test::WorldFixture {};

struct Marker final : Component {
  int value = 0;
  std::string_view TypeName() const override { return "Marker"; }
};
}  // namespace

TEST(Recycler, LiveBlocksNeverShareMemoryAndFreedOnesComeBackForTheirSize) {
  // Enough blocks of each size to span several of the chunks new blocks are carved from.
  constexpr int kBlocks = 1200;
  for (std::size_t size : {1u, 16u, 17u, 100u, 1024u, 2048u, 5000u}) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
      auto* b = static_cast<unsigned char*>(recycler::Allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << size;
      std::fill(b, b + size, static_cast<unsigned char>(i));
      blocks.push_back(b);
    }
    for (int i = 0; i < kBlocks; ++i) {  // no block was handed out twice: each keeps its own fill
      EXPECT_EQ(blocks[i][0], static_cast<unsigned char>(i)) << size;
      EXPECT_EQ(blocks[i][size - 1], static_cast<unsigned char>(i)) << size;
    }
    [[maybe_unused]] void* last = blocks.back();  // compared only where blocks are recycled
    recycler::Free(blocks.back(), size);
    blocks.pop_back();
    void* again = recycler::Allocate(size);
#if !defined(__SANITIZE_ADDRESS__)
    if (size <= 2048) {
      EXPECT_EQ(again, last) << size;
    }
#endif
    blocks.push_back(static_cast<unsigned char*>(again));
    for (unsigned char* b : blocks) recycler::Free(b, size);
  }
}

// The main thread keeps lists of its own; other threads share locked ones, and a block made on
// one thread may be handed back on another. No block may be live in two places at once.
TEST(Recycler, ThreadsNeverHoldTheSameBlockAndBlocksMayChangeThreads) {
  constexpr int kThreads = 4, kRounds = 2000, kSize = 48;
  auto churn = [](uint32_t stamp, std::vector<uint32_t*>& keep, bool& sound) {
    std::vector<uint32_t*> live;
    for (int r = 0; r < kRounds; ++r) {
      auto* b = static_cast<uint32_t*>(recycler::Allocate(kSize));
      std::fill(b, b + kSize / 4, stamp);
      live.push_back(b);
      if (live.size() > 16) {  // an older block still holds this thread's stamp, then goes
        uint32_t* old = live.front();
        live.erase(live.begin());
        sound = sound && std::all_of(old, old + kSize / 4, [&](uint32_t v) { return v == stamp; });
        if (r % 3 == 0)
          keep.push_back(old);  // handed back by the main thread
        else
          recycler::Free(old, kSize);
      }
    }
    for (uint32_t* b : live) recycler::Free(b, kSize);
  };
  std::vector<std::vector<uint32_t*>> kept(kThreads + 1);
  bool sound[kThreads + 1] = {true, true, true, true, true};
  std::vector<std::thread> threads;
  for (int t = 1; t <= kThreads; ++t)
    threads.emplace_back(churn, 0x1000u + t, std::ref(kept[t]), std::ref(sound[t]));
  churn(0x1000u, kept[0], sound[0]);
  for (auto& t : threads) t.join();
  for (int t = 0; t <= kThreads; ++t) {
    EXPECT_TRUE(sound[t]) << "thread " << t;
    for (uint32_t* b : kept[t]) {
      EXPECT_TRUE(std::all_of(b, b + kSize / 4, [&](uint32_t v) { return v == 0x1000u + t; })) << t;
      recycler::Free(b, kSize);
    }
  }
  // A worker's block handed back here is reused by this thread, like one of its own.
  void* fromWorker = nullptr;
  std::thread([&] { fromWorker = recycler::Allocate(kSize); }).join();
  recycler::Free(fromWorker, kSize);
  void* again = recycler::Allocate(kSize);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(again, fromWorker);
#endif
  recycler::Free(again, kSize);
}

// Tasks made on the main thread and dropped on a library's thread hand their blocks in there: the
// main thread takes them back before carving new chunks, or its lists would drain a chunk at a time.
TEST(Recycler, BlocksTheMainThreadMadeComeBackToItWhenAnotherThreadFreedThem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "blocks go straight to the heap under the address sanitizer";
#else
  constexpr std::size_t kSize = 1500;  // a size no other test uses, so its lists start near empty
  constexpr int kBlocks = 200;         // several chunks' worth
  std::vector<void*> made;
  for (int i = 0; i < kBlocks; ++i) made.push_back(recycler::Allocate(kSize));
  std::thread([&] {
    for (void* b : made) recycler::Free(b, kSize);
  }).join();
  std::vector<void*> again;
  for (int i = 0; i < kBlocks; ++i) again.push_back(recycler::Allocate(kSize));
  std::sort(made.begin(), made.end());
  const auto reused = std::count_if(again.begin(), again.end(),
                                    [&](void* b) { return std::binary_search(made.begin(), made.end(), b); });
  // Only what was left of the last chunk on the main thread's own list may be new to it.
  EXPECT_GE(reused, kBlocks - static_cast<long>(65536 / kSize));
  for (void* b : again) recycler::Free(b, kSize);
#endif
}

TEST_F(RecycledMemoryTest, HandlesToDestroyedObjectsStayAbsentWhenTheirMemoryIsReused) {
  std::vector<Ref<SceneObject>> oldObjects;
  std::vector<Ref<Marker>> oldMarkers;
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = SceneObject::Create("old");
    oldObjects.emplace_back(&o);
    oldMarkers.emplace_back(&o.AddComponent<Marker>());
    Destroy(&o);
  }
  Step();
  std::vector<Ref<Marker>> newMarkers;
  for (int i = 0; i < 4; ++i) newMarkers.emplace_back(&SceneObject::Create("new").AddComponent<Marker>());
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(oldObjects[i]) << i;
    EXPECT_FALSE(oldMarkers[i]) << i;
    EXPECT_TRUE(newMarkers[i]) << i;
  }
}

TEST_F(RecycledMemoryTest, AStaleTweenHandleLeavesTheTweenInItsRecordAlone) {
  SceneObject& o = SceneObject::Create("o");
  TweenHandle first = Tweens::Move(o.transform(), {1, 0, 0}, 0.1f).Handle();
  Step(10);
  ASSERT_FALSE(first.active());
  // The next tween most likely takes the finished one's record.
  TweenHandle second = Tweens::Move(o.transform(), {0, 5, 0}, 0.5f).SetEase(Ease::Linear).Handle();
  first.Kill(true);
  EXPECT_TRUE(second.active());
  Step(15);
  EXPECT_NEAR(o.transform().position().y, 2.5f, 0.1f);
  Step(30);
  EXPECT_FALSE(second.active());
  EXPECT_NEAR(o.transform().position().y, 5, 1e-4);
}

namespace {
Routine CountFrames(int& frames, int total) {
  for (int i = 0; i < total; ++i) {
    ++frames;
    co_await NextFrame{};
  }
}
}  // namespace

TEST_F(RecycledMemoryTest, RoutinesInReusedFramesKeepTheirOwnState) {
  SceneObject& o = SceneObject::Create("o");
  auto& owner = o.AddComponent<Marker>();
  Step();
  int a = 0, b = 0, c = 0;
  RoutineHandle first = StartRoutine(owner, CountFrames(a, 3));
  RoutineHandle stopped = StartRoutine(owner, CountFrames(b, 100));
  stopped.Stop();
  Step(5);
  EXPECT_EQ(a, 3);
  EXPECT_FALSE(first);
  // Both frames are free again; two new routines take them and count on their own.
  RoutineHandle third = StartRoutine(owner, CountFrames(c, 4));
  int d = 0;
  RoutineHandle fourth = StartRoutine(owner, CountFrames(d, 2));
  Step(5);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 4);
  EXPECT_EQ(d, 2);
  EXPECT_FALSE(stopped);
  EXPECT_FALSE(third);
  EXPECT_FALSE(fourth);
}
