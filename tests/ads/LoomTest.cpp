// Both main-thread dispatchers: actions from any thread run on the main thread at the next frame,
// in the order they were queued, and a failing action only delays the rest to the next frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/GameCenterLoom.h"
#include "ads/HaldenLoom.h"
#include "ads/MainThreadQueue.h"
#include "platform/App.h"
#include "platform/Java.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What ran, and whether it ran on the main thread.
class Ran {
 public:
  void Add(const std::string& what) {
    std::lock_guard lock(mutex_);
    items_.push_back(what + (std::this_thread::get_id() == main_ ? "" : "@other"));
  }
  std::vector<std::string> items() const {
    std::lock_guard lock(mutex_);
    return items_;
  }

 private:
  std::thread::id main_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::vector<std::string> items_;
};

template <class L>
class LoomTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    L::Init();
  }
  static void Queue(std::function<void()> action) { L::ExecuteOnMainThread(std::move(action)); }
  Ran ran;
};

using Looms = ::testing::Types<Halden::Library::Loom, GameCenter::Util::Loom>;
TYPED_TEST_SUITE(LoomTest, Looms);

TYPED_TEST(LoomTest, ActionsFromThreeThreadsRunInQueueOrderWithinOneFrame) {
  for (std::string name : {"first", "second", "third"})
    std::thread([this, name] { this->Queue([this, name] { this->ran.Add(name); }); }).join();
  EXPECT_THAT(this->ran.items(), IsEmpty());
  this->Step();
  EXPECT_THAT(this->ran.items(), ElementsAre("first", "second", "third"));
  this->Step();
  EXPECT_EQ(this->ran.items().size(), 3u);
}

TYPED_TEST(LoomTest, AnActionQueuedByAnActionRunsInTheSameFrame) {
  this->Queue([this] {
    this->ran.Add("outer");
    this->Queue([this] { this->ran.Add("inner"); });
  });
  this->Queue([this] { this->ran.Add("next"); });
  this->Step();
  EXPECT_THAT(this->ran.items(), ElementsAre("outer", "next", "inner"));
}

TYPED_TEST(LoomTest, AFailingActionEndsThePassAndTheRestRunNextFrame) {
  this->Queue([this] { this->ran.Add("before"); });
  this->Queue([] { throw std::runtime_error("broken callback"); });
  this->Queue([this] { this->ran.Add("after"); });
  const int errors = Log::ErrorCount();
  Log::SetMuted(true);
  this->Step();
  Log::SetMuted(false);
  EXPECT_THAT(this->ran.items(), ElementsAre("before"));
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  this->Step();
  EXPECT_THAT(this->ran.items(), ElementsAre("before", "after"));
}

TYPED_TEST(LoomTest, InitTwiceMakesOnePersistentObject) {
  TypeParam::Init();
  int looms = 0;
  for (SceneObject* root : RootObjects())
    if (root->name() == "Loom") {
      ++looms;
      EXPECT_TRUE(root->persistent());
    }
  EXPECT_EQ(looms, 1);
}

TYPED_TEST(LoomTest, WithoutADispatcherAnActionIsDroppedNotKeptForLater) {
  World::Reset();  // the dispatcher goes with its object
  Log::SetMuted(true);
  this->Queue([this] { this->ran.Add("lost"); });
  Log::SetMuted(false);
  TypeParam::Init();
  this->Step(2);
  EXPECT_THAT(this->ran.items(), IsEmpty());
}

// A queue longer than the room it keeps, with an action that queues more and one that fails deep
// in it: every action runs once, in queue order, and the failure only delays the rest.
TEST(MainThreadQueueRuns, LongQueuesKeepTheirOrderAcrossAFailure) {
  MainThreadQueue queue;
  queue.SetOpen(true);
  std::vector<int> ran;
  for (int i = 0; i < 150; ++i)
    queue.Enqueue([&queue, &ran, i] {
      if (i == 100) throw std::runtime_error("broken callback");
      ran.push_back(i);
      if (i == 20) queue.Enqueue([&ran] { ran.push_back(1000); });
    });
  Log::SetMuted(true);
  queue.RunPending("test");
  Log::SetMuted(false);
  ASSERT_EQ(ran.size(), 100u);
  EXPECT_EQ(ran.back(), 99);
  EXPECT_EQ(queue.Size(), 50u);  // 101..149 and the one queued by 20
  queue.RunPending("test");
  std::vector<int> expected;
  for (int i = 0; i < 150; ++i)
    if (i != 100) expected.push_back(i);
  expected.push_back(1000);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(queue.Size(), 0u);
}

TEST(LoomCopies, EachCopyHasItsOwnQueue) {
  World::Reset();
  Halden::Library::Loom::Init();
  std::vector<std::string> ran;
  GameCenter::Util::Loom::Init();
  Halden::Library::Loom::ExecuteOnMainThread([&] { ran.push_back("ads"); });
  // Destroying the promotion copy must not take the ad copy's queued actions with it.
  Destroy(&GameCenter::Util::Loom::Instace()->gameObject());
  World::Get().Frame(1.0f / 60);
  World::Get().Frame(1.0f / 60);
  EXPECT_THAT(ran, ElementsAre("ads"));
  EXPECT_EQ(GameCenter::Util::Loom::Instace(), nullptr);
  World::Reset();
}

}  // namespace
}  // namespace ostrel::test
