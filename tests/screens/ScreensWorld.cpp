#include "ScreensWorld.h"

#include "content/StackingScreens.h"
#include "content/UiKit.h"
#include "platform/Input.h"

using namespace ostrel;

namespace screens_test {

void ScreensWorld::SetUp() {
  WorldFixture::SetUp();
  LoadScene([this] {
    game = &SceneObject::Create("GameManager").AddComponent<Z_GameManager>();
    stack = &SceneObject::Create("Stack").AddComponent<FloorManager>();
    crane = &SceneObject::Create("Crane").AddComponent<JORVPlayerController>();
    SceneObject::Create("Main Camera").AddComponent<CamerMove>();
    MainSceneContext ctx;
    ctx.canvas = &kit::MakeCanvas("Canvas");
    BuildStackingScreens(ctx);
    for (auto& link : ctx.links) link(ctx);
  });
  playing = Object("Canvas/PlayingPanel").GetComponent<PlayingPanel>();
  win = Object("Canvas/WinPanel").GetComponent<WinPanel>();
  gameOver = Object("Canvas/GameOverPanel").GetComponent<GameOverPanel>();
  menu = Object("Canvas/MenuPanel").GetComponent<MenuPanel>();
  Step();
}

SceneObject& ScreensWorld::Object(const std::string& path) {
  SceneObject* o = SceneObject::Find(path);
  if (!o) {
    ADD_FAILURE() << "no object " << path;
    static SceneObject& missing = SceneObject::Create("missing");
    return missing;
  }
  return *o;
}

void ScreensWorld::Tap(const std::string& path) {
  glm::vec2 centre;
  ASSERT_TRUE(UI::ScreenCenterOf(Object(path), centre)) << path;
  InputFeed::PointerMove(centre);
  InputFeed::PointerDown(centre);
  Step();
  InputFeed::PointerUp(centre);
  Step();
}

}  // namespace screens_test
