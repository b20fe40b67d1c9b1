#pragma once
// The real main scene, headless, over the desktop Android libraries, a fresh data folder and a
// fresh settings database per test; restarts keep the folder and the store, as a new launch would.
#include <string>

#include "home/StartPanel.h"
#include "platform/Camera.h"
#include "support/GameRecords.h"
#include "support/JavaFixture.h"
#include "support/LogCapture.h"

namespace ostrel::test {

class HomeWorld : public JavaFixture {
 protected:
  void SetUp() override;

  // Starts the main scene as a launch of the game would and runs its first frame.
  void Launch();
  // Quits and launches again: the process-wide records are gone, files and settings stay.
  void Restart();
  // Runs whole frames for `seconds` of game time.
  void Wait(float seconds);
  // Presses and releases the pointer over a screen point, or over a UI element.
  void TapScreen(glm::vec2 pixel);
  void TapUI(const std::string& path);
  // Taps the home view's collider of district 1 to 3 where the camera sees it.
  void TapDistrict(int district);
  // The first-launch guide bubble is in the way of the island until it is closed.
  void CloseGuide();

  bool Active(const std::string& path) { return FindObject(path).activeInHierarchy(); }
  glm::vec3 CameraPosition() const { return home->setCamera->transform().position(); }
  bool MusicPlaying(const std::string& name);

  StartPanel* home = nullptr;
};

}  // namespace ostrel::test
