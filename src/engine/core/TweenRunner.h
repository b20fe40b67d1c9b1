#pragma once
// Owns the running tweens and advances them once per frame. Engine-internal.
#include <memory>
#include <vector>

#include "platform/Tween.h"

namespace ostrel {

class TweenRunner {
 public:
  static TweenRunner& Get();
  Tweener& Add(std::unique_ptr<Tweener> t);
  void Advance(float dt);
  void Clear();
  int Kill(const std::function<bool(const Tweener&)>& match, bool complete);
  int ActiveCount() const;
  static void Complete(Tweener& t);

 private:
  std::vector<std::unique_ptr<Tweener>> tweens_;
  std::vector<std::unique_ptr<Tweener>> added_;
  bool advancing_ = false;
};

}  // namespace ostrel
