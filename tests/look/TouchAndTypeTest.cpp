// Every tap target of the game's screens is large enough for a thumb, every text is readable on
// the smallest window (540 x 960, where one reference unit is half a pixel), and every text fits
// its box in whichever face it is set at every window size the game runs in.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "content/LoadingScene.h"
#include "content/MainScene.h"
#include "content/SplashScene.h"
#include "engine/core/World.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

constexpr float kMinTapSide = 96;  // reference units
constexpr int kMinFontSize = 32;   // reference units: 16 pixels at 540 x 960

std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The scale the object's layout is meant to have. Dialogs wait at scale 0 for their entrance
// animation; that is no part of their resting size.
glm::vec2 RestingScale(const SceneObject& o) {
  glm::vec2 s{1};
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->parent() == nullptr) break;  // the canvas root carries the window's scale
    const glm::vec3 l = t->localScale();
    s *= glm::vec2(l.x == 0 ? 1 : std::abs(l.x), l.y == 0 ? 1 : std::abs(l.y));
  }
  return s;
}

template <class T>
std::vector<T*> EveryInScene() {
  std::vector<T*> all;
  for (SceneObject* root : RootObjects())
    for (T* c : root->GetComponentsInChildren<T>(true)) all.push_back(c);
  return all;
}

struct SceneCase {
  const char* name;
  std::function<void()> build;
  bool hasButtons;
};
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.name;
}

class TouchAndType : public JavaFixture, public ::testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    JavaFixture::SetUp();
    Audio::Init(false);
    // At the reference resolution one pixel is one reference unit.
    InputFeed::SetScreenSize({1080, 1920});
    Scenes::Register({GetParam().name, GetParam().build, {}});
    Scenes::Load(GetParam().name);
    World::Get().FlushSceneSwitch();
    Step(2);
  }
  void TearDown() override {
    World::Reset();
    JavaFixture::TearDown();
  }
};

TEST_P(TouchAndType, EveryButtonIsAtLeastAThumbWideAndTall) {
  const auto buttons = EveryInScene<Button>();
  ASSERT_EQ(!buttons.empty(), GetParam().hasButtons);
  std::ostringstream small;
  for (Button* b : buttons) {
    auto* rt = b->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << PathOf(b->gameObject());
    const glm::vec2 size = rt->rect().size() * RestingScale(b->gameObject());
    if (size.x + 1e-3f < kMinTapSide || size.y + 1e-3f < kMinTapSide)
      small << "  " << PathOf(b->gameObject()) << ": " << size.x << " x " << size.y << "\n";
  }
  EXPECT_TRUE(small.str().empty()) << "tap targets under " << kMinTapSide << " units:\n" << small.str();
}

TEST_P(TouchAndType, EveryTextIsAtLeastTheSmallestReadableSize) {
  std::ostringstream small;
  for (Text* t : EveryInScene<Text>()) {
    const float size = t->fontSize * RestingScale(t->gameObject()).y;
    if (size + 1e-3f < kMinFontSize) small << "  " << PathOf(t->gameObject()) << ": " << size << "\n";
  }
  EXPECT_TRUE(small.str().empty()) << "texts under " << kMinFontSize << " units:\n" << small.str();
}

// A text rasterises at its size in pixels, so its width in reference units moves a little with the
// window; the portrait windows from the smallest to a large phone's, and a squarer tablet's.
TEST_P(TouchAndType, EveryTextFitsItsBoxAtEverySupportedWindowSize) {
  constexpr float kSlack = 2;  // reference units: glyph edges rounded to whole pixels
  const glm::ivec2 windows[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1440, 2560}, {1200, 1600}};
  std::ostringstream spilled;
  for (glm::ivec2 window : windows) {
    InputFeed::SetScreenSize(window);
    for (Text* t : EveryInScene<Text>()) {
      if (t->text().empty() || t->bestFit) continue;
      const glm::vec2 box = t->GetComponent<RectTransform>()->rect().size();
      const glm::vec2 used = t->preferredSize();
      const bool wide = !t->wrap && used.x > box.x + kSlack;
      if (wide || used.y > box.y + kSlack)
        spilled << "  " << window.x << "x" << window.y << " " << PathOf(t->gameObject()) << " \"" << t->text()
                << "\" (" << (t->fontFace == FontFace::Display ? "display" : "body") << "): " << used.x
                << " x " << used.y << " in " << box.x << " x " << box.y << "\n";
    }
  }
  EXPECT_TRUE(spilled.str().empty()) << "texts larger than their boxes:\n" << spilled.str();
}

INSTANTIATE_TEST_SUITE_P(GameScenes, TouchAndType,
                         ::testing::Values(SceneCase{"Ostrel", BuildMainScene, true},
                                           SceneCase{"Splash", BuildSplashScene, true},
                                           SceneCase{"Loading", BuildLoadingScene, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::test
