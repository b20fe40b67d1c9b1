// The loading scene: the bar follows the background load, holds below 100% until the main scene
// is prepared, and the main scene takes over only once the text shows 100%.
#include "content/LoadingScene.h"
#include "flow/JORVLoadScene.h"
#include "platform/App.h"
#include "platform/Scenes.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// What the loading screen shows at the end of each frame's updates, before a scene switch.
struct Seen {
  std::string text;
  bool activationAllowed = false;
};

class Probe : public Component {
 public:
  explicit Probe(std::vector<Seen>* out) : out_(out) {}
  void OnLateUpdate() override {
    auto* loader = SceneObject::FindObjectOfType<JORVLoadScene>();
    out_->push_back({FindObject("Canvas/SliderValue").GetComponent<Text>()->text(),
                     loader && loader->operation && loader->operation->allowSceneActivation()});
  }
  std::string_view TypeName() const override { return "Probe"; }

 private:
  std::vector<Seen>* out_;
};

class LoadingSceneTest : public WorldFixture {
 protected:
  // The loading scene at index 0, a main scene "Ostrel" that takes `steps` frames to prepare.
  void Start(int steps) {
    Scenes::Register({"Loading",
                      [this] {
                        BuildLoadingScene();
                        SceneObject::Create("Probe").AddComponent<Probe>(&seen);
                      },
                      {}});
    Scenes::Register(
        {"Ostrel", [] { SceneObject::Create("City"); },
         [this, steps] { return std::vector<std::function<void()>>(steps, [this] { ++prepared; }); }});
    Scenes::Load(0);
    World::Get().FlushSceneSwitch();
  }
  JORVLoadScene* Loader() { return SceneObject::FindObjectOfType<JORVLoadScene>(); }
  std::string Shown() { return FindObject("Canvas/SliderValue").GetComponent<Text>()->text(); }
  int ShownPercent() { return std::stoi(Shown()); }

  int prepared = 0;
  std::vector<Seen> seen;
};

TEST_F(LoadingSceneTest, StartsAtOnePercentAndKeepsTheScreenAwake) {
  Start(1);
  EXPECT_EQ(Shown(), "1%");
  App::SetScreenSleepTimeout(30);
  Step();
  EXPECT_EQ(App::ScreenSleepTimeout(), -1);
  EXPECT_EQ(Shown(), "0%");  // the bar starts empty once the updates run
  ASSERT_NE(Loader()->operation, nullptr);
  EXPECT_FALSE(Loader()->operation->allowSceneActivation());
}

TEST_F(LoadingSceneTest, TheMainSceneTakesOverOnlyAfterTheTextShowsOneHundred) {
  Start(4);
  int frames = 0;
  while (Scenes::ActiveName() == "Loading" && frames < 2000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(Scenes::ActiveName(), "Ostrel");
  EXPECT_NE(SceneObject::Find("City"), nullptr);
  EXPECT_EQ(prepared, 4);
  ASSERT_EQ(std::ssize(seen), frames);
  // Activation is allowed in the very frame the text first shows 100%, never before; the
  // text climbs and jumps to 100% from 99% or less.
  for (int i = 0; i < frames; ++i) {
    const bool last = i == frames - 1;
    EXPECT_EQ(seen[i].text == "100%", last) << "frame " << i + 1 << " shows " << seen[i].text;
    EXPECT_EQ(seen[i].activationAllowed, last) << "frame " << i + 1;
    if (i > 0) {
      EXPECT_GE(std::stoi(seen[i].text), std::stoi(seen[i - 1].text));
    }
  }
  EXPECT_LE(std::stoi(seen[frames - 2].text), 99);
  // The bar closes 1/60 of the remaining distance per frame: even an instant load shows for
  // several seconds (0.99 of the way after about 275 frames).
  EXPECT_GT(frames, 240);
  EXPECT_LT(frames, 330);
}

TEST_F(LoadingSceneTest, ASlowLoadHoldsTheBarBelowOneHundredUntilPrepared) {
  Start(900);  // 15 s of preparation at one step per frame
  for (int i = 0; i < 850; ++i) {
    Step();
    ASSERT_EQ(Scenes::ActiveName(), "Loading");
    ASSERT_LT(Loader()->operation->progress(), 0.9f);
    ASSERT_LT(ShownPercent(), 90) << "frame " << i;
    ASSERT_FALSE(Loader()->operation->allowSceneActivation());
  }
  for (int i = 0; i < 600 && Scenes::ActiveName() == "Loading"; ++i) Step();
  EXPECT_EQ(Scenes::ActiveName(), "Ostrel");
}

}  // namespace
}  // namespace ostrel::test
