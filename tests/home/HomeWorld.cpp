#include "HomeWorld.h"

#include "ads/WYXADHelper.h"
#include "content/MainScene.h"
#include "data/Global.h"
#include "engine/core/World.h"
#include "home/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Scenes.h"

using namespace ostrel;

namespace hometest {

namespace {
void ResetGlobal() {
  Global& g = Global::Instance();
  for (int t = 1; t <= 5; ++t) g.BuildDataList(t)->clear();
  g.MissionDataList.clear();
  g.StreetDataList.clear();
  g.missionFinishList.clear();
  g.streetLockList.clear();
  g.dialogList.clear();
  g.FinishBuildAction = nullptr;
  g.GameCount = 0;
}
}  // namespace

std::string CaptureLog(const std::function<void()>& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

void HomeWorld::SetUp() {
  JavaFixture::SetUp();
  Audio::Init(false);
  InputFeed::SetScreenSize({540, 960});
  ResetGlobal();
  Scenes::Register({"Ostrel", BuildMainScene, {}});
  Launch();
}

void HomeWorld::TearDown() {
  World::Reset();  // while the desktop libraries are still installed
  ResetGlobal();
  JavaFixture::TearDown();
}

void HomeWorld::Launch() {
  WYXADHelper::inited = false;
  Scenes::Load("Ostrel");
  World::Get().FlushSceneSwitch();
  Step();
  home = SceneObject::FindObjectOfType<StartPanel>();
  ASSERT_NE(home, nullptr);
}

void HomeWorld::Restart() {
  ResetGlobal();
  Launch();
}

void HomeWorld::Wait(float seconds) {
  Step(static_cast<int>(seconds * 60 + 0.5f));
}

void HomeWorld::TapScreen(glm::vec2 pixel) {
  InputFeed::PointerMove(pixel);
  InputFeed::PointerDown(pixel);
  Step();
  InputFeed::PointerUp(pixel);
  Step();
}

void HomeWorld::TapUI(const std::string& path) {
  glm::vec2 centre;
  ASSERT_TRUE(UI::ScreenCenterOf(Object(path), centre)) << path;
  TapScreen(centre);
}

void HomeWorld::TapDistrict(int district) {
  SceneObject& area = Object("CityScene/Area0" + std::to_string(district));
  const glm::vec3 p = Camera::main()->WorldToScreenPoint(area.transform().position());
  TapScreen(glm::vec2(p));
}

void HomeWorld::CloseGuide() {
  Wait(1);  // the bubble pops in after half a second
  TapUI("HomeDialogs/HomeDialogTip/bg02/OK");
}

SceneObject& HomeWorld::Object(const std::string& path) {
  return ostrel::test::FindObject(path);
}

bool HomeWorld::MusicPlaying(const std::string& name) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !audio->bgmDic.count(name)) {
    ADD_FAILURE() << name << " is not registered";
    return false;
  }
  return audio->bgmDic.at(name)->isPlaying();
}

}  // namespace hometest
