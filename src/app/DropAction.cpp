#include "app/DropAction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/BotEyes.h"
#include "app/ScriptRunner.h"
#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "stacking/DropPredictor.h"
#include "stacking/JORVPlayerController.h"

namespace ostrel {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;  // headless scripts run at the fixed frame time
constexpr float kAimTolerance = 0.005f;
constexpr float kAllowedError = 0.01f;
constexpr int kLookAheadFrames = 60 * 30;

// On a screen point that no interface element covers, so the crane takes the press.
void Tap() {
  BotEyes::Tap(BotEyes::FreeScreenPoint());
}

// Taps in the frame that lands the floor at the target: at once when a floor hangs, else as soon
// as the next floor comes to the crane. Queues the tap in the frame before the one that must see it.
class DropAgent : public Component {
 public:
  DropAgent(float target, int updatesBeforeTap, int budget)
      : target_(target), left_(updatesBeforeTap), budget_(budget) {}
  void OnUpdate() override {
    --budget_;
    if (left_ < 0) {
      if (!DropPredictor::CanDrop()) {
        if (budget_ <= 0) {
          Log::Warn("drop: no floor came to the crane in time");
          Destroy(&gameObject());
        }
        return;
      }
      left_ = std::max(FramesUntilWaitedDrop(target_, budget_), 1);
    }
    if (--left_ > 0) return;
    Tap();
    Destroy(&gameObject());
  }
  std::string_view TypeName() const override { return "DropAgent"; }

 private:
  float target_;
  int left_;  // updates until the tap; negative while waiting for a floor
  int budget_;
};

void StartAgent(float target, int updatesBeforeTap, int budget) {
  SceneObject& helper = SceneObject::Create("DropTap");
  MarkPersistent(helper);
  helper.AddComponent<DropAgent>(target, updatesBeforeTap, budget);
}

std::string RunDrop(const std::vector<std::string>& args, int& framesToWait) {
  char* end = nullptr;
  const float target = std::strtof(args[0].c_str(), &end);
  if (end == args[0].c_str() || *end != '\0' || !std::isfinite(target)) return "OFFSET must be a number";
  const DropPlan plan = PlanDrop(target);
  if (!plan.error.empty()) return plan.outOfReach ? "offset " + args[0] + " " + plan.error : plan.error;
  if (plan.tapIn == 0)
    StartAgent(target, -1, plan.budget);
  else if (plan.tapIn == 1)
    Tap();
  else
    StartAgent(target, plan.tapIn - 1, plan.tapIn + 1);
  framesToWait = plan.framesToWait;  // the script goes on once the game has taken the tap
  return {};
}
}  // namespace

DropPlan PlanDrop(float target) {
  DropPlan plan;
  if (!DropPredictor::CanDrop()) {
    auto* game = Z_GameManager::Instance();
    auto* crane = JORVPlayerController::Instance();
    if (!game || !crane || (game->_gameState != GameState::Playing && game->_gameState != GameState::Start)) {
      plan.error = "no stacking game is being played";
      return plan;
    }
    // The next floor comes within a landing, a camera shake and the crane's rise; then one swing.
    const float seconds = 2.6f + 6.2832f / std::max(crane->_V, 0.5f);
    plan.budget = static_cast<int>(seconds / kFrameTime);
    plan.framesToWait = plan.budget + 1;
    return plan;
  }
  float error = 0;
  const int k = DropPredictor::FramesUntil(target, kFrameTime, kAimTolerance, kLookAheadFrames, &error);
  if (k <= 0 || error > kAllowedError) {
    plan.outOfReach = true;
    plan.error = "is out of the swing's reach (closest " + std::to_string(error) + " away)";
    return plan;
  }
  plan.tapIn = k;
  plan.framesToWait = k + 1;
  return plan;
}

int FramesUntilWaitedDrop(float target, int budgetLeft) {
  if (!DropPredictor::CanDrop()) return 0;
  // Within what is left of the script's wait, so the tap comes before the script goes on.
  float error = 0;
  const int k =
      DropPredictor::FramesUntil(target, kFrameTime, kAimTolerance, std::max(budgetLeft - 1, 1), &error);
  if (error > kAllowedError)
    Log::Warn("drop: the swing misses " + std::to_string(target) + " by " + std::to_string(error));
  return k;
}

void InstallDropAction() {
  ScriptRunner::RegisterVerb("drop", {1, 1, RunDrop});
}

}  // namespace ostrel
