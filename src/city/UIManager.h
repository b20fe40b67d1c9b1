#pragma once
// The city's screens. Coming back from the stacking game shows the city scene again.
#include "platform/Routine.h"
#include "platform/Scene.h"

class UIManager : public ostrel::Component {
 public:
  static UIManager* Instance() { return _instance.get(); }

  void ShowQ_Scene();

  void OnCreate() override { _instance = this; }
  std::string_view TypeName() const override { return "UIManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::SceneObject> Q_Scene;  // root of the city scene
  ostrel::Ref<ostrel::SceneObject> YunEffect02;

 private:
  ostrel::Routine HideCloud();
  static ostrel::Ref<UIManager> _instance;
};
