#pragma once
// The stacking screens on a canvas, with the game flow, stack, crane and camera controllers they
// talk to, wired by the screens' own link step as in the main scene.
#include "content/MainScene.h"
#include "flow/Z_GameManager.h"
#include "platform/UI.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/GameOverPanel.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/MenuPanel.h"
#include "stacking/PlayingPanel.h"
#include "stacking/WinPanel.h"
#include "support/WorldFixture.h"

namespace screens_test {

class ScreensWorld : public ostrel::test::WorldFixture {
 protected:
  void SetUp() override;

  ostrel::SceneObject& Object(const std::string& path);
  // Presses the button at `path` as the player would: down and up over its centre.
  void Tap(const std::string& path);
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

  Z_GameManager* game = nullptr;
  FloorManager* stack = nullptr;
  JORVPlayerController* crane = nullptr;
  PlayingPanel* playing = nullptr;
  WinPanel* win = nullptr;
  GameOverPanel* gameOver = nullptr;
  MenuPanel* menu = nullptr;
};

}  // namespace screens_test
