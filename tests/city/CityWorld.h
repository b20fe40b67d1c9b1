#pragma once
// A small headless city: the five district grids with colliders on the picking layer, model
// lists whose templates are named after their colour type and model number, a camera above
// district 1 and the build screen's elements, with the package's real tables and a fresh data
// folder and stored settings per test.
#include <string>

#include "city/AreaManager.h"
#include "city/BuildDataMgr.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "data/LoadData.h"
#include "home/StartPanel.h"
#include "support/GameRecords.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace ostrel::test {

// World distance between neighbouring cells of the test grids.
inline constexpr float kCellStep = 6;

class CityWorld : public WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the scene and runs its first frame, as a start of the game would.
  void Boot();
  // Quits and starts again: the process-wide records are gone, the files stay.
  void Restart();

  // Enters district `id` as the home screen does when the flight starts.
  void Enter(int id);
  // Puts a tower straight onto a cell, as a restored map would.
  void Put(int x, int y, ItemColor color, int pop = 0);
  // Chooses tower type `type` (1 to 4), comes back from a stacking game with this result and
  // waits until the tower hovers over a cell.
  void BringTower(int type, int pop, int stars, int floors, bool top = false, bool gallery = false);
  // Presses and releases the pointer on the screen point of a world position.
  void TapWorld(glm::vec3 world);
  void TapCell(int x, int y);
  // Runs whole frames for `seconds` of game time.
  void Wait(float seconds);

  AreaItem& Cell(int x, int y);
  // The cell `areaId` of district `street`, whatever district is current.
  AreaItem& CellOf(int street, int areaId);
  std::string ModelName(const AreaItem& cell) const;

  AreaManager* area = nullptr;
  ResManager* res = nullptr;
  UIManager* ui = nullptr;
  Q_GameManager* game = nullptr;
  BuildDataMgr* builds = nullptr;
  StartPanel* home = nullptr;
};

}  // namespace ostrel::test
