/*
 * Builds and tears down the scene that the screen tests run in. SetUp fixes the ad mode before the
 * base fixture starts, resets the process-wide ad and analytics flags, creates the controllers and
 * screens, and looks the panels up by path once the scene is loaded. TearDown undoes this only if
 * SetUp got that far, and Tap works a button through the input feed.
 */
#include "ScreensWorld.h"

#include "ads/ADManager.h"
#include "ads/HaldenADManager.h"
#include "ads/WYXADHelper.h"
#include "analytics/QuillfinSDK.h"
#include "content/StackingScreens.h"
#include "content/UiKit.h"
#include "engine/core/World.h"
#include "platform/Input.h"
#include "sdk/ads/AdLibrary.h"

namespace ostrel::test {

void ScreensWorld::SetUp() {
  if (!adMode.empty()) {
    auto mode = sdk::AdMode::Parse(adMode);
    // An unknown mode ends SetUp here with started_ still false, so TearDown leaves the world
    // alone.
    ASSERT_TRUE(mode) << adMode;
    options_.ads.mode = *mode;
    options_.ads.loadSeconds = 0.25;
    options_.ads.rewardedSeconds = 1.0;
  }
  JavaFixture::SetUp();
  started_ = true;
  // Each case starts as a fresh process would, whatever ran before it in this process.
  WYXADHelper::inited = false;
  QuillfinSDK::inited = false;
  LoadScene([this] {
    game = &SceneObject::Create("GameManager").AddComponent<Z_GameManager>();
    stack = &SceneObject::Create("Stack").AddComponent<FloorManager>();
    crane = &SceneObject::Create("Crane").AddComponent<JORVPlayerController>();
    SceneObject::Create("Main Camera").AddComponent<CamerMove>();
    if (!adMode.empty()) ads = &SceneObject::Create("ADManager").AddComponent<ADManager>();
    MainSceneContext ctx;
    ctx.canvas = &kit::MakeCanvas("Canvas");
    BuildStackingScreens(ctx);
    // The links run after all the screens are built, since a link may refer to a screen made later
    // than its own.
    for (auto& link : ctx.links) link(ctx);
  });
  playing = FindObject("Canvas/PlayingPanel").GetComponent<PlayingPanel>();
  win = FindObject("Canvas/WinPanel").GetComponent<WinPanel>();
  gameOver = FindObject("Canvas/GameOverPanel").GetComponent<GameOverPanel>();
  menu = FindObject("Canvas/MenuPanel").GetComponent<MenuPanel>();
  Step();
}

void ScreensWorld::TearDown() {
  if (!started_) return;  // skipped before the world was set up
  World::Reset();         // while the ad library is still installed
  Halden::Library::HaldenADManager::_bridge = nullptr;
  JavaFixture::TearDown();
}

void ScreensWorld::Tap(const std::string& path) {
  glm::vec2 centre;
  // A failed assertion returns only from Tap; the calling test goes on with no press made.
  ASSERT_TRUE(UI::ScreenCenterOf(FindObject(path), centre)) << path;
  InputFeed::PointerMove(centre);
  InputFeed::PointerDown(centre);
  // Down and up fall in separate frames, so the button sees a press first and a release after it.
  Step();
  InputFeed::PointerUp(centre);
  Step();
}

}  // namespace ostrel::test
