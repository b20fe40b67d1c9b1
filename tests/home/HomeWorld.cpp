/*
 * Drives the real main scene the way a player would and hands the tests a fresh pointer to its
 * start panel. Launch loads the scene, forces the pending switch through, runs one frame and looks
 * the panel up again, so anything a test kept from an earlier scene must not be used after
 * Restart. The taps go in as pointer input at screen points computed from UI elements or from the
 * camera's view of a district.
 */
#include "HomeWorld.h"

#include "ads/WYXADHelper.h"
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "home/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Scenes.h"

namespace ostrel::test {

void HomeWorld::SetUp() {
  JavaFixture::SetUp();
  InputFeed::SetScreenSize({540, 960});
  Scenes::Register({"Ostrel", BuildMainScene, {}});
  Launch();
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
  ResetGameRecords();
  Launch();
}

void HomeWorld::Wait(float seconds) {
  // Rounds to the nearest whole frame at 60 a second: 0.5 s gives 30 frames, and 1/60 s gives 1.5,
  // cut to 1.
  Step(static_cast<int>(seconds * 60 + 0.5f));
}

void HomeWorld::TapScreen(glm::vec2 pixel) {
  InputFeed::PointerMove(pixel);
  InputFeed::PointerDown(pixel);
  // Press and release fall in separate frames, so every tap also costs two frames of game time.
  Step();
  InputFeed::PointerUp(pixel);
  Step();
}

void HomeWorld::TapUI(const std::string& path) {
  glm::vec2 centre;
  ASSERT_TRUE(UI::ScreenCenterOf(FindObject(path), centre)) << path;
  TapScreen(centre);
}

void HomeWorld::TapDistrict(int district) {
  SceneObject& area = FindObject("CityScene/Area0" + std::to_string(district));
  const glm::vec3 p = Camera::main()->WorldToScreenPoint(area.transform().position());
  TapScreen(glm::vec2(p));
}

void HomeWorld::CloseGuide() {
  Wait(1);  // the bubble pops in after half a second
  TapUI("HomeDialogs/HomeDialogTip/bg02/OK");
}

bool HomeWorld::MusicPlaying(const std::string& name) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !audio->bgmDic.count(name)) {
    ADD_FAILURE() << name << " is not registered";
    return false;
  }
  return audio->bgmDic.at(name)->isPlaying();
}

}  // namespace ostrel::test
