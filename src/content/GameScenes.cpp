#include "content/GameScenes.h"

#include "content/MainScene.h"
#include "content/SplashScene.h"
#include "platform/Scenes.h"

namespace ostrel {

namespace {
// Until the loading screen exists: load the main scene in the background and switch when ready.
class LoadingGate : public Component {
 public:
  void OnStart() override { Scenes::LoadAsync("Ostrel"); }
  std::string_view TypeName() const override { return "LoadingGate"; }
};
}  // namespace

void RegisterGameScenes() {
  Scenes::Register({"Splash", BuildSplashScene, {}});
  Scenes::Register({"Loading", [] { SceneObject::Create("Loading").AddComponent<LoadingGate>(); }, {}});
  Scenes::Register({"Ostrel", BuildMainScene, PrepareMainScene});
}

}  // namespace ostrel
