// What a browser test asks the game so that it can touch the page as a player would: where an
// element or an object is on screen, a point no interface element covers, and when the script's
// drops tap. Screen points are the game's: drawable pixels from
// the bottom left. The browser build's only.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/BotEyes.h"
#include "app/DropAction.h"
#include "app/ScriptRunner.h"
#include "platform/Scene.h"

namespace {
float g_point[2];

float* Answer(glm::vec2 p) {
  g_point[0] = p.x;
  g_point[1] = p.y;
  return g_point;
}
}  // namespace

extern "C" {

// The centre of the UI element at PATH (ui = 1) or where the main camera sees the object at PATH
// (ui = 0), as two floats; null when it is not there.
EMSCRIPTEN_KEEPALIVE float* ostrel_screen_point(const char* path, int ui) {
  using ostrel::ScriptRunner;
  ostrel::SceneObject* o = ostrel::SceneObject::Find(path);
  auto& hook = ui ? ScriptRunner::uiElementCenter : ScriptRunner::objectScreenPoint;
  if (!o || !hook) return nullptr;
  std::optional<glm::vec2> p = hook(*o);
  return p ? Answer(*p) : nullptr;
}

EMSCRIPTEN_KEEPALIVE float* ostrel_free_point() {
  return Answer(ostrel::BotEyes::FreeScreenPoint());
}

// What the script's `drop OFFSET` would do now (app/DropAction.h): three numbers, the frames
// until the one that must see the press (0: wait for a floor), the frames a wait for a floor may
// take, and the frames until the script goes on; null when it cannot drop.
EMSCRIPTEN_KEEPALIVE int* ostrel_drop_plan(float offset) {
  static int plan[3];
  const ostrel::DropPlan p = ostrel::PlanDrop(offset);
  if (!p.error.empty()) return nullptr;
  plan[0] = p.tapIn;
  plan[1] = p.budget;
  plan[2] = p.framesToWait;
  return plan;
}

// For a drop waiting for its floor with BUDGET_LEFT frames to go: the frames until the one that
// must see the press, 0 while no floor hangs.
EMSCRIPTEN_KEEPALIVE int ostrel_frames_until_waited_drop(float offset, int budgetLeft) {
  return ostrel::FramesUntilWaitedDrop(offset, budgetLeft);
}
}

#endif  // __EMSCRIPTEN__
