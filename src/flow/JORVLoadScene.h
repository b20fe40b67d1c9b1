#pragma once
// The loading scene: loads the main scene in the background and lets it take over only once the
// bar, which closes a share of the remaining distance each frame, shows 100%.
#include <memory>

#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Scenes.h"
#include "platform/UI.h"

class JORVLoadScene : public ostrel::Component {
 public:
  static constexpr const char* kMainSceneName = "Ostrel";
  // Developer flag (`--skip-loading`): the bar jumps to the load's progress instead of easing
  // towards it, so start-up measurements see the load itself.
  static inline bool skipAnimation = false;

  void OnStart() override;
  void OnUpdate() override;
  std::string_view TypeName() const override { return "JORVLoadScene"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Slider> loadingSlider;
  ostrel::Ref<ostrel::Text> sliderValue;
  float targetValue = 0;
  std::shared_ptr<ostrel::SceneLoad> operation;
  bool isLoadScene = false;
  float timer = 0;

 private:
  // The bar's value, kept here too so the load finishes even without a bar in the scene.
  float _barValue = 0;
  ostrel::Routine LoadScene();
  void SetText(const std::string& text);
};
