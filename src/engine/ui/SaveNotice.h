#pragma once
// Engine-internal: the small on-screen notice that progress cannot be saved. Nothing of it exists
// until a save failed (Files::ReportCannotSave); then a strip at the top of the screen names the
// data folder for the rest of the session, over every scene.
#include "engine/core/World.h"

namespace ostrel {

class SaveNotice : public EngineSystem {
 public:
  // The one instance; registered with the world by the engine's start-up.
  static SaveNotice& Get();
  void BeginFrame() override;
  // Above the game's screens, below the advertisement overlay.
  static constexpr int kSortingOrder = 31000;

 private:
  SaveNotice();
  Ref<SceneObject> shown_;
};

}  // namespace ostrel
