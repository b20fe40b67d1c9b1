#pragma once
// The stacking screens on a canvas, with the game flow, stack, crane and camera controllers they
// talk to, wired by the screens' own link step as in the main scene. With an ad mode, the scene
// also has the ad placements over the desktop ad library in that mode.
#include <string>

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
#include "support/JavaFixture.h"

class ADManager;

namespace ostrel::test {

class ScreensWorld : public JavaFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presses the button at `path` as the player would: down and up over its centre.
  void Tap(const std::string& path);

  // Set in a derived fixture's constructor: the desktop ad library's mode ("watched", ...).
  std::string adMode;

  Z_GameManager* game = nullptr;
  FloorManager* stack = nullptr;
  JORVPlayerController* crane = nullptr;
  PlayingPanel* playing = nullptr;
  WinPanel* win = nullptr;
  GameOverPanel* gameOver = nullptr;
  MenuPanel* menu = nullptr;
  ADManager* ads = nullptr;

 private:
  bool started_ = false;
};

}  // namespace ostrel::test
