#pragma once
// Owns the recommendation panel (its object's first child) across scene loads, and opens the
// promotion library's native game-center screen when the panel cannot be used.
#include "platform/Scene.h"

namespace GameCenter::GameCenter {

class GameCenterManager : public ostrel::Component {
 public:
  static ostrel::Ref<GameCenterManager> Instance;

  void OnCreate() override;
  void OnDestroy() override;
  std::string_view TypeName() const override { return "GameCenterManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // False when there is no panel to show.
  bool ShowGameCenter();
  void HindGameCenter();
  static void ShowNativeGameCenter();

  ostrel::SceneObject* gameCenterCanvas() const { return _gameCenterCanvas.get(); }

 private:
  static constexpr std::string_view NativeGameCenterName = "org.tarnhold.recommend.GameCenterActivity";
  ostrel::Ref<ostrel::SceneObject> _gameCenterCanvas;
};

}  // namespace GameCenter::GameCenter
