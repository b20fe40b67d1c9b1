#pragma once
// Owns the running tweens and advances them once per frame. Engine-internal.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/RecycledMemory.h"
#include "platform/Tween.h"

namespace ostrel {

// What a value tween reads at its start and writes each step, kept inside its record so that
// starting one allocates nothing more: begin_ and apply_ call it through one pointer.
struct TweenTrack {
  virtual ~TweenTrack() = default;
  virtual void Begin() = 0;
  virtual void Apply(float k) = 0;
};

// A tween's state, set by the factories and the runner. Every Tweener handed out is one; records
// are recycled, since landings start and finish several a second.
struct RunningTween final : Tweener, RecycledMemory {
  RunningTween() = default;
  RunningTween(const RunningTween&) = delete;
  RunningTween& operator=(const RunningTween&) = delete;
  ~RunningTween() {
    if (track_) track_->~TweenTrack();
  }
  // Builds the track in the record's own storage and points begin_ and apply_ at it.
  template <class Track, class... Args>
  void SetTrack(Args&&... args) {
    static_assert(sizeof(Track) <= sizeof(trackStorage_) && alignof(Track) <= alignof(std::max_align_t));
    Track* track = new (trackStorage_) Track{std::forward<Args>(args)...};
    track_ = track;
    begin_ = [track] { track->Begin(); };
    apply_ = [track](float k) { track->Apply(k); };
  }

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
  std::shared_ptr<bool> alive_ = MakeRecycledShared<bool>(true);
  Callback<void()> onUpdate_;
  Callback<void()> onComplete_;

 private:
  TweenTrack* track_ = nullptr;
  alignas(std::max_align_t) unsigned char trackStorage_[176];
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
