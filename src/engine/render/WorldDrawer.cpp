/*
 * Draws one frame: each camera becomes a plain CameraView, the renderer draws those views, the
 * canvases go on top, and EndFrame closes the frame. With no cameras a single default view stands
 * in.
 */
#include "engine/render/WorldDrawer.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace ostrel::render {

CameraView ViewOf(const Camera& camera) {
  CameraView v;
  v.view = camera.viewMatrix();
  v.projection = camera.projectionMatrix();
  v.position = camera.transform().position();
  v.viewport = camera.rect;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      v.clear = ClearMode::Sky;
      break;
    case CameraClearFlags::SolidColor:
      v.clear = ClearMode::SolidColor;
      break;
    case CameraClearFlags::Depth:
      v.clear = ClearMode::DepthOnly;
      break;
    case CameraClearFlags::Nothing:
      v.clear = ClearMode::Nothing;
      break;
  }
  v.clearColor = camera.backgroundColor;
  v.cullingMask = camera.cullingMask;
  v.depth = camera.depth;
  return v;
}

void DrawWorld(Renderer& renderer, glm::ivec2 size) {
  // Reused between frames so a steady frame allocates nothing.
  static std::vector<CameraView> views;
  // The vector is static, so it still holds the last frame's views, and calls must not overlap.
  views.clear();
  for (const Camera* c : Camera::allCameras()) views.push_back(ViewOf(*c));
  if (views.empty()) {
    // No camera: the sky alone, so the window never shows stale pixels.
    CameraView sky;
    // A height of 0 is raised to 1 so the aspect ratio never divides by zero.
    sky.projection =
        CameraView::Perspective(60, static_cast<float>(size.x) / std::max(size.y, 1), 0.3f, 1000);
    views.push_back(sky);
  }
  renderer.RenderFrame(views);
  ui::DrawCanvases(renderer);
  renderer.EndFrame();
}

}  // namespace ostrel::render
