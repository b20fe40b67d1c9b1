#include "flow/PlayTower.h"

#include <string>

#include "city/Q_GameManager.h"
#include "city/UIManager.h"
#include "data/Global.h"
#include "flow/Z_GameManager.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Scene.h"

using namespace ostrel;

namespace {
// What the build screen's start leaves of the city and the home screen: nothing in front of the
// stacking game. The city comes back as usual when the stacking game ends.
void ClearTheWay() {
  if (auto* city = Q_GameManager::Instance(); city && city->Q_Scene) city->Q_Scene->SetActive(false);
  if (auto* ui = UIManager::Instance()) {
    if (ui->UITop) ui->UITop->SetActive(false);
    if (ui->UIPlay) ui->UIPlay->SetActive(false);
  }
  StartPanel* home = nullptr;
  for (SceneObject* root : RootObjects())
    if (!home) home = root->GetComponentInChildren<StartPanel>(true);
  if (home) {
    home->ShowCanvasMission(false);
    home->gameObject().SetActive(false);
  }
  for (const char* path : {"Canvas/HomeMarks", "HomeDialogs"})
    if (SceneObject* o = SceneObject::Find(path)) o->SetActive(false);
}

// Waits for the main scene's controllers, then hands them the tower type and enters the game.
// The flag skips the city, so a game that ends comes back to no screen: the next game starts then.
class PlayTowerStarter : public Component {
 public:
  explicit PlayTowerStarter(int colorType) : colorType_(colorType) {}

  void OnUpdate() override {
    Z_GameManager* game = Z_GameManager::Instance();
    if (!game) return;
    if (started_) {
      if (game->jorvScene && game->jorvScene->activeSelf()) {
        away_ = 0;
        return;
      }
      away_ += Time::deltaTime();
      if (away_ < kBetweenGames) return;
    }
    Q_GameManager* city = Q_GameManager::Instance();
    if (!city) {
      // No city in this scene: a controller of its own carries the tower type.
      city = &SceneObject::Create("Q_GameManager").AddComponent<Q_GameManager>();
    }
    std::vector<BuildData>* table = Global::Instance().BuildDataList(colorType_);
    if (table && !table->empty()) {
      city->curBuildData = &table->front();
    } else {
      Log::Warn("tower type " + std::to_string(colorType_) + " has no levels; playing an 8-floor tower");
      fallback_ = BuildData(0, colorType_, 8, true, true, 0, false, 0);
      city->curBuildData = &fallback_;
    }
    ClearTheWay();
    game->ShowPlayingScene(1);
    started_ = true;
    away_ = 0;
  }
  std::string_view TypeName() const override { return "PlayTowerStarter"; }
  void Describe(FieldWriter& out) const override {
    out.Field("colorType", colorType_);
    out.Field("started", started_);
    out.Field("away", away_);
  }

 private:
  static constexpr float kBetweenGames = 1.5f;  // the clouds of the way back clear first
  int colorType_;
  bool started_ = false;
  float away_ = 0;
  static BuildData fallback_;
};

BuildData PlayTowerStarter::fallback_;
}  // namespace

void StartPlayTower(int colorType) {
  if (colorType < 1 || colorType > 5) {
    Log::Error("--play-tower takes a tower type from 1 to 5, not " + std::to_string(colorType) +
               "; playing 1");
    colorType = 1;
  }
  SceneObject& starter = SceneObject::Create("PlayTower");
  MarkPersistent(starter);
  starter.AddComponent<PlayTowerStarter>(colorType);
}
