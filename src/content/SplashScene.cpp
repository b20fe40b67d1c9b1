// The splash scene of build index 0. Until the promotion shows here, it goes straight on to the
// loading scene.
#include "content/SplashScene.h"

#include "platform/Scene.h"
#include "platform/Scenes.h"

namespace ostrel {

namespace {
class SplashGate : public Component {
 public:
  void OnStart() override { Scenes::Load(1); }
  std::string_view TypeName() const override { return "SplashGate"; }
};
}  // namespace

void BuildSplashScene() { SceneObject::Create("Splash").AddComponent<SplashGate>(); }

}  // namespace ostrel
