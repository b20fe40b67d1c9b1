// The screen point of a UI element for `click`: the centre of its rect. Only an element that a
// player could press has one: active, under an active canvas, with its centre on the screen.
// Anything else fails the script clearly instead of pressing empty space.
#include "app/UiScriptHooks.h"

#include "app/ScriptRunner.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace ostrel {

namespace {
std::optional<glm::vec2> UiElementCenter(SceneObject& o) {
  const RectTransform* rect = o.GetComponent<RectTransform>();
  if (!o.activeInHierarchy() || !rect) return std::nullopt;
  const Canvas* canvas = rect->canvas();
  if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
  glm::vec2 centre;
  if (!UI::ScreenCenterOf(o, centre)) return std::nullopt;
  const glm::vec2 screen(Input::screenSize());
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return std::nullopt;
  return centre;
}
}  // namespace

void InstallUiScriptHooks() {
  ScriptRunner::uiElementCenter = UiElementCenter;
}

}  // namespace ostrel
