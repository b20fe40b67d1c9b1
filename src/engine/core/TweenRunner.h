#pragma once
// Owns the running tweens and advances them once per frame. Engine-internal.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Tween.h"

namespace ostrel {

// A tween's state, set by the factories and the runner. Every Tweener handed out is one.
struct RunningTween final : Tweener {
  using Id = std::variant<std::monostate, int, std::string>;

  std::shared_ptr<Liveness> target_;
  std::function<void()> begin_;       // captures start values when the delay has passed
  std::function<void(float)> apply_;  // eased progress, may exceed [0, 1] for OutBack
  float duration_ = 0;
  float delay_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  Id id_;
  int loops_ = 1;
  int loopsDone_ = 0;
  LoopType loopType_ = LoopType::Restart;
  bool started_ = false;
  bool active_ = true;
  bool unscaled_ = false;
  bool linearProgress_ = false;  // shakes run on raw time
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

class TweenRunner {
 public:
  static TweenRunner& Get();
  Tweener& Add(std::unique_ptr<RunningTween> t);
  void Advance(float dt);
  void Clear();
  int Kill(const std::function<bool(const RunningTween&)>& match, bool complete);
  int ActiveCount() const;
  static void Complete(RunningTween& t);

 private:
  std::vector<std::unique_ptr<RunningTween>> tweens_;
  std::vector<std::unique_ptr<RunningTween>> added_;
  bool advancing_ = false;
};

}  // namespace ostrel
