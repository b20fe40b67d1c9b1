// The cloud transition of a scene change: the cover that opens on the new scene takes over the
// screen the first one covered, in either order of switching, instead of restarting from small
// clouds (a flash of the new scene between two puffs).
#include <gtest/gtest.h>

#include "content/CloudCover.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

class CloudCoverTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    LoadScene([&] {
      SceneObject& canvas = CreateUIObject("Canvas", nullptr);
      canvas.AddComponent<Canvas>();
      closing = &MakeCover(canvas, "Closing");
      opening = &MakeCover(canvas, "Opening");
    });
  }
  static CloudCover& MakeCover(SceneObject& canvas, const char* name) {
    SceneObject& root = CreateUIObject(name, &canvas.transform());
    CloudCover& cover = root.AddComponent<CloudCover>();
    cover.swell = 0.25f;
    cover.thin = 0.25f;
    for (int i = 0; i < 3; ++i)
      cover.clouds.push_back(&CreateUIObject("Cloud", &root.transform()).AddComponent<Image>());
    root.SetActive(false);
    return cover;
  }
  static void Restart(CloudCover& c) {
    c.gameObject().SetActive(false);
    c.gameObject().SetActive(true);
  }
  // The least covering cloud of an active cover: 1 is a swollen opaque cloud, 0 none at all.
  static float Cover(const CloudCover& c) {
    if (!c.gameObject().activeInHierarchy()) return 0;
    float least = 1;
    for (const auto& cloud : c.clouds)
      least = std::min(least, cloud->color.a * std::min(1.0f, cloud->transform().localScale().x / 1.5f));
    return least;
  }
  void Frames(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

  CloudCover* closing = nullptr;
  CloudCover* opening = nullptr;
};

TEST_F(CloudCoverTest, TheOpeningCoverTakesOverTheCoveredScreenInEitherOrder) {
  for (bool offFirst : {true, false}) {
    SCOPED_TRACE(offFirst ? "old cover off first" : "new cover on first");
    Restart(*closing);
    Step();
    EXPECT_LT(Cover(*closing), 0.5f) << "a cover starts with small clouds";
    Frames(0.5f);
    ASSERT_GT(Cover(*closing), 0.95f);
    if (offFirst) closing->gameObject().SetActive(false);
    Restart(*opening);
    if (!offFirst) closing->gameObject().SetActive(false);
    Step();
    EXPECT_GT(Cover(*opening), 0.95f) << "the new scene shows between two puffs";
    Frames(0.45f);
    EXPECT_LT(Cover(*opening), 0.05f) << "still covered when the flow hides it";
    opening->gameObject().SetActive(false);
  }
}

TEST_F(CloudCoverTest, ACoverAfterTheScreenClearedPlaysFromTheStart) {
  Restart(*closing);
  Frames(0.5f);
  closing->gameObject().SetActive(false);
  Step();  // a frame later the screen shows the scene again
  Restart(*opening);
  Step();
  EXPECT_LT(Cover(*opening), 0.5f);
}

}  // namespace
}  // namespace ostrel::test
