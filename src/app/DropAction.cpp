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
      // Within what is left of the script's wait, so the tap comes before the script goes on.
      float error = 0;
      int k =
          DropPredictor::FramesUntil(target_, kFrameTime, kAimTolerance, std::max(budget_ - 1, 1), &error);
      if (error > kAllowedError)
        Log::Warn("drop: the swing misses " + std::to_string(target_) + " by " + std::to_string(error));
      left_ = std::max(k, 1);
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
  if (!DropPredictor::CanDrop()) {
    auto* game = Z_GameManager::Instance();
    auto* crane = JORVPlayerController::Instance();
    if (!game || !crane || (game->_gameState != GameState::Playing && game->_gameState != GameState::Start))
      return "no stacking game is being played";
    // The next floor comes within a landing, a camera shake and the crane's rise; then one swing.
    const float seconds = 2.6f + 6.2832f / std::max(crane->_V, 0.5f);
    const int budget = static_cast<int>(seconds / kFrameTime);
    StartAgent(target, -1, budget);
    framesToWait = budget + 1;
    return {};
  }
  float error = 0;
  const int k = DropPredictor::FramesUntil(target, kFrameTime, kAimTolerance, kLookAheadFrames, &error);
  if (k <= 0 || error > kAllowedError)
    return "offset " + args[0] + " is out of the swing's reach (closest " + std::to_string(error) + " away)";
  if (k == 1)
    Tap();
  else
    StartAgent(target, k - 1, k + 1);
  framesToWait = k + 1;  // the script goes on once the game has taken the tap
  return {};
}
}  // namespace

void InstallDropAction() {
  ScriptRunner::RegisterVerb("drop", {1, 1, RunDrop});
}

}  // namespace ostrel
