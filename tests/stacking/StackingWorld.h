#pragma once
// A small stacking scene on real physics: ground, crane, floor stack, camera and playing screen,
// with plain box floors of a known size and a crane that does not swing, so a test can place the
// hanging floor exactly and drop it.
#include <vector>

#include "city/Q_GameManager.h"
#include "data/BuildData.h"
#include "flow/Z_GameManager.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/PlayingPanel.h"
#include "support/WorldFixture.h"

namespace ostrel::test {

constexpr float kWidth = 4.0f;
constexpr float kHeight = 2.77f;

// Gives `stack` two crowd figures with trigger volumes and a sparkle as their arrival effect.
void AddCrowd(FloorManager& stack);

class StackingWorld : public WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a stacking game of `floorNum` floors and lets the set-up run.
  void StartGame(int floorNum, bool hasRoof = false);
  // Waits until a floor hangs on the crane and may be dropped; false on timeout.
  bool WaitForHangingFloor(float timeoutSeconds = 5);
  // Moves the hanging floor to `offset` (fraction of the top floor's width) and taps.
  void DropAt(float offset);
  // Drops and waits for the outcome: the next floor hanging, a win or a game over.
  void DropAndSettle(float offset);
  // The land-at offset of the floor just added (from the stack's records).
  GameState state() const { return game->_gameState; }

  // Scene references.
  Z_GameManager* game = nullptr;
  FloorManager* stack = nullptr;
  JORVPlayerController* crane = nullptr;
  CamerMove* camera = nullptr;
  PlayingPanel* panel = nullptr;
  Q_GameManager* city = nullptr;
  BuildData build;
  // Called while the scene is built, to change tuning before anything is created.
  std::function<void(FloorManager&)> tune;
};

}  // namespace ostrel::test
