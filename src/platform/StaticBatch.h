#pragma once
// Draws the opaque mesh renderers under its object as one merged mesh per material, which saves
// a draw per mesh for scenery made of many different models (a city of towers). A renderer
// joins once it has stood unchanged (transform, mesh, materials, visibility) for `settleFrames`
// drawn frames; one that changes, or whose material turns transparent, is drawn on its own
// again at once. Rebuilding the merged meshes costs a frame a little when the set changes; a
// steady frame only compares. Work happens only where frames are drawn. Main thread only.
#include <memory>
#include <string_view>

#include "platform/Scene.h"

namespace ostrel {

class StaticBatch : public Component {
 public:
  StaticBatch();
  ~StaticBatch() override;

  int settleFrames = 30;

  std::string_view TypeName() const override { return "StaticBatch"; }
  void Describe(FieldWriter& out) const override;

  // The merged meshes and the members they were built from, kept by the engine's draw pass.
  class State;
  State& state() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace ostrel
