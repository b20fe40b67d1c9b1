#pragma once
// Engine-internal: the UI's part of the frame. Pointer presses and releases become button clicks
// at the start of each frame (after the input snapshot), rect positions are mirrored into the
// transforms, and the draw list of every active canvas is built for the renderer.
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "platform/UI.h"

namespace ostrel {

class UiInput : public EngineSystem {
 public:
  // The one instance; registered with the world by the engine's start-up.
  static UiInput& Get();
  void BeginFrame() override;
  // The button that the pointer pressed and still holds, or null.
  Button* pressedButton() const { return pressed_.get(); }
  // Pointer travel (pixels) after which a press inside a scroll view counts as a drag, not a tap.
  static constexpr float kDragThreshold = 10;

 private:
  UiInput();
  Ref<Button> pressed_;
  glm::vec2 pressPosition_{0};
};

namespace ui {

// Whether a press on the button may click it: its own flag and every canvas group above it.
bool Interactable(const Button& button);
// The scroll view that drags when `hit` is pressed: the nearest one on it or above it.
ScrollRect* ScrollViewFor(SceneObject* hit);

// Triangles of every active canvas in draw order, batched by texture and clip.
struct DrawList {
  std::vector<render::UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<render::UiBatch> batches;
};
// Refills `out` (keeping its capacity, so steady frames do not allocate).
void BuildDrawList(DrawList& out);
// Builds the draw list into an internal one and hands it to the renderer.
void DrawCanvases(render::Renderer& renderer);
// Mirrors rect pivots into transform positions for code that reads them.
void SyncLayout();

}  // namespace ui
}  // namespace ostrel
