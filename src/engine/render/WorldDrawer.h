#pragma once
// Engine-internal: one frame of the running world: every enabled camera in depth order with the
// scene's mesh renderers, then the active canvases on top. The desktop host calls it after each
// frame; the renderer installs it there when it starts.
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "platform/Camera.h"

namespace ostrel::render {

CameraView ViewOf(const Camera& camera);
void DrawWorld(Renderer& renderer, glm::ivec2 size);

}  // namespace ostrel::render
