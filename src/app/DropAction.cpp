#include "app/DropAction.h"

#include <cmath>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "stacking/DropPredictor.h"

namespace ostrel {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;  // headless scripts run at the fixed frame time
constexpr float kAimTolerance = 0.005f;
constexpr float kAllowedError = 0.01f;
constexpr int kLookAheadFrames = 60 * 30;

// A screen point that no interface element covers, so the crane takes the press.
glm::vec2 FreeScreenPoint() {
  const glm::vec2 size = Input::screenSize();
  const glm::vec2 candidates[] = {{0.5f, 0.45f}, {0.5f, 0.3f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.6f}};
  for (glm::vec2 c : candidates) {
    glm::vec2 p = c * size;
    if (!UI::Raycast(p)) return p;
  }
  return candidates[0] * size;
}

void Tap() {
  glm::vec2 p = FreeScreenPoint();
  InputFeed::PointerMove(p);
  InputFeed::PointerDown(p);
  InputFeed::PointerUp(p);
}

// Queues the tap in the frame before the one that must see it, then goes away.
class DelayedTap : public Component {
 public:
  explicit DelayedTap(int updatesBeforeTap) : left_(updatesBeforeTap) {}
  void OnUpdate() override {
    if (--left_ > 0) return;
    Tap();
    Destroy(&gameObject());
  }
  std::string_view TypeName() const override { return "DelayedTap"; }

 private:
  int left_;
};

std::string RunDrop(const std::vector<std::string>& args, int& framesToWait) {
  char* end = nullptr;
  const float target = std::strtof(args[0].c_str(), &end);
  if (end == args[0].c_str() || *end != '\0' || !std::isfinite(target)) return "OFFSET must be a number";
  if (!DropPredictor::CanDrop()) return "no floor hangs on the crane";
  float error = 0;
  const int k = DropPredictor::FramesUntil(target, kFrameTime, kAimTolerance, kLookAheadFrames, &error);
  if (k <= 0 || error > kAllowedError)
    return "offset " + args[0] + " is out of the swing's reach (closest " + std::to_string(error) + " away)";
  if (k == 1) {
    Tap();
  } else {
    SceneObject& helper = SceneObject::Create("DropTap");
    MarkPersistent(helper);
    helper.AddComponent<DelayedTap>(k - 1);
  }
  framesToWait = k + 1;  // the script goes on once the game has taken the tap
  return {};
}
}  // namespace

void InstallDropAction() {
  ScriptRunner::RegisterVerb("drop", {1, 1, RunDrop});
}

}  // namespace ostrel
