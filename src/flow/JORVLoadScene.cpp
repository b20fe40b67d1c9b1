#include "flow/JORVLoadScene.h"

#include <algorithm>
#include <cmath>

#include "platform/App.h"

using namespace ostrel;

void JORVLoadScene::OnStart() {
  timer = 0;
  isLoadScene = false;
  _barValue = 0;
  if (loadingSlider) loadingSlider->SetValue(0);
  SetText("1%");
  App::SetScreenSleepTimeout(-1);
}

void JORVLoadScene::OnUpdate() {
  const float dt = Time::deltaTime();
  timer += dt;
  if (!isLoadScene) {
    // One short beat first, so the loading screen is drawn before the load starts working.
    if (timer < 0.01f) return;
    StartRoutine(*this, LoadScene());
    isLoadScene = true;
  }
  if (!operation) return;
  targetValue = operation->progress() >= 0.9f ? 1.0f : operation->progress();
  if (targetValue != _barValue) {
    _barValue += (targetValue - _barValue) * std::clamp(dt, 0.0f, 1.0f);
    if (skipAnimation || std::fabs(targetValue - _barValue) < 0.01f) _barValue = targetValue;
    if (loadingSlider) loadingSlider->SetValue(_barValue);
  }
  const int p = static_cast<int>(_barValue * 100);
  SetText(std::to_string(p) + "%");
  if (p == 100) operation->SetAllowSceneActivation(true);
}

Routine JORVLoadScene::LoadScene() {
  operation = Scenes::LoadAsync(kMainSceneName);
  operation->SetAllowSceneActivation(false);
  // A named awaiter: GCC 12 destroys temporaries of a co_await operand twice, which would drop
  // a captured shared pointer once too often.
  const WaitUntil finished([op = operation] { return op->isDone(); });
  co_await finished;
}

void JORVLoadScene::SetText(const std::string& text) {
  if (sliderValue) sliderValue->SetText(text);
}

void JORVLoadScene::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, loadingSlider, sliderValue, targetValue, _barValue);
  out.Field("operation", operation ? operation->progress() : 0.0f);
  OSTREL_FIELDS(out, isLoadScene, timer);
}
