// Tweens: easing curves, the per-frame advance, factories for each kind of target.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/TweenRunner.h"
#include "platform/App.h"

namespace ostrel {

float Evaluate(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween sits on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kPi = 3.14159265358979f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    // The halves meet at 0.5: 2 * 0.25 and -1 + 3 * 0.5 both give 0.5, so the curve has no jump.
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // Runs past the end and comes back: at t = 0.5, u is -0.5 and the result is 0.25 * 0.35079 +
    // 1, about 1.088.
    case Ease::OutBack: {
      constexpr float s = 1.70158f;
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
  }
  return t;
}

TweenRunner& TweenRunner::Get() {
  // Room for far more tweens than a game runs at once (a landing's crowd and effects peak in the
  // hundreds), so the lists never grow in play.
  static TweenRunner r = [] {
    TweenRunner runner;
    runner.tweens_.reserve(4096);
    runner.added_.reserve(1024);
    return runner;
  }();
  return r;
}

// While Advance walks tweens_, a new tween waits in added_, so the walked list does not grow and
// the tween takes its first step in the next Advance. The returned reference outlives moves
// between the lists, since only the owning pointer moves.
Tweener& TweenRunner::Add(std::unique_ptr<RunningTween> t) {
  Tweener& ref = *t;
  (advancing_ ? added_ : tweens_).push_back(std::move(t));
  return ref;
}

// Jumps straight to the end value, dropping any delay and loops still to run. Start values are
// read first if the tween never began. onUpdate_ is not called.
void TweenRunner::Complete(RunningTween& t) {
  if (!t.started_ && t.begin_) t.begin_();
  t.started_ = true;
  if (t.apply_ && (!t.target_ || t.target_->alive)) t.apply_(t.linearProgress_ ? 1.0f : Evaluate(t.ease_, 1));
  // Cleared before the callback, so a Kill made from onComplete_ skips this tween instead of
  // completing it again.
  t.active_ = false;
  *t.alive_ = false;
  if (t.onComplete_) t.onComplete_();
}

// Steps each active tween through delay, start, value and callbacks. Tweens that end are only
// marked during the loop; their records are freed after it, because a callback may be running out
// of the very record it kills.
void TweenRunner::Advance(float dt) {
  advancing_ = true;
  float realDt = dt;  // headless frames have no separate real clock
  for (size_t i = 0; i < tweens_.size(); ++i) {
    RunningTween& t = *tweens_[i];
    if (!t.active_) continue;
    if (t.target_ && !t.target_->alive) {  // a destroyed target ends it silently
      t.active_ = false;
      *t.alive_ = false;
      continue;
    }
    float step = t.unscaled_ ? realDt : dt;
    if (t.delay_ > 0) {
      t.delay_ -= step;
      if (t.delay_ > 1e-6f) continue;
      // With 0.010 s of delay left and a step of 0.016 s, delay_ becomes -0.006 and the tween
      // itself moves on by 0.006 s.
      step = -t.delay_;  // the rest of the frame goes to the tween
      t.delay_ = 0;
    }
    // Begins only now, after the delay, so the start values are those of this moment and not of
    // the tween's creation. Later loops do not begin again and reuse them.
    if (!t.started_) {
      t.started_ = true;
      if (t.begin_) t.begin_();
    }
    t.elapsed_ += step;
    // A duration of zero or less ends in its first step, which also keeps the division below from
    // running with it.
    bool loopEnded = t.duration_ <= 0 || t.elapsed_ + 1e-5f >= t.duration_;
    // The clock may stop a hair short of the duration: a finished loop lands on its end exactly.
    float raw = loopEnded ? 1.0f : std::min(t.elapsed_ / t.duration_, 1.0f);
    // Odd passes of a Yoyo run in reverse. Progress is mirrored before easing, so the way back
    // retraces the same curve; with two loops the tween finishes on its start value.
    bool backwards = t.loopType_ == LoopType::Yoyo && (t.loopsDone_ % 2 == 1);
    float p = backwards ? 1 - raw : raw;
    if (t.apply_) t.apply_(t.linearProgress_ ? p : Evaluate(t.ease_, p));
    if (t.onUpdate_) t.onUpdate_();
    if (!t.active_) continue;  // killed from its own update
    if (loopEnded) {
      ++t.loopsDone_;
      // A negative count repeats until killed, and 0 plays once just as 1 does. Time beyond the
      // end of a loop is not carried into the next.
      if (t.loops_ < 0 || t.loopsDone_ < t.loops_) {
        t.elapsed_ = 0;
        continue;
      }
      t.active_ = false;
      *t.alive_ = false;
      if (t.onComplete_) t.onComplete_();
    }
  }
  advancing_ = false;
  // Must come after the loop, and the waiting tweens after the erase. One killed while still in
  // added_ moves over inactive; the next Advance skips it and then removes it.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->active_; }),
                tweens_.end());
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

// Lowers the shared flags before freeing the records, so handles still held elsewhere see their
// tweens as ended. No completion callbacks run.
void TweenRunner::Clear() {
  for (auto& t : tweens_) *t->alive_ = false;
  for (auto& t : added_) *t->alive_ = false;
  tweens_.clear();
  added_.clear();
}

// Ends every active tween that match accepts, in both lists, and returns how many. With complete
// set, each one gets its end value and its callback; otherwise it stops where it is, silently.
int TweenRunner::Kill(const std::function<bool(const RunningTween&)>& match, bool complete) {
  int n = 0;
  auto killIn = [&](std::vector<std::unique_ptr<RunningTween>>& list) {
    for (auto& t : list) {
      if (!t->active_ || !match(*t)) continue;
      ++n;
      if (complete) {
        Complete(*t);
      } else {
        t->active_ = false;
        *t->alive_ = false;
      }
    }
  };
  killIn(tweens_);
  killIn(added_);
  // During Advance the records must stay in place, as its loop holds an index and a reference;
  // Advance removes them itself.
  if (!advancing_)
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->active_; }),
                  tweens_.end());
  return n;
}

int TweenRunner::ActiveCount() const {
  int n = 0;
  // Sums the flags, not the list sizes, because ended tweens stay listed until the next cleanup.
  for (auto& t : tweens_) n += t->active_;
  for (auto& t : added_) n += t->active_;
  return n;
}

namespace {
// The cast is unchecked: a Tweener that is not a RunningTween would be undefined behaviour here.
RunningTween& Running(Tweener& t) {
  return static_cast<RunningTween&>(t);
}
const RunningTween& Running(const Tweener& t) {
  return static_cast<const RunningTween&>(t);
}
}  // namespace

Tweener& Tweener::SetEase(Ease ease) {
  Running(*this).ease_ = ease;
  return *this;
}
// Set on a tween already under way, this pauses it for that long; its start values are kept.
Tweener& Tweener::SetDelay(float seconds) {
  Running(*this).delay_ = seconds;
  return *this;
}
// Both kinds of id share one variant, so a later text id replaces a number and the other way
// round.
Tweener& Tweener::SetId(int id) {
  Running(*this).id_ = id;
  return *this;
}
Tweener& Tweener::SetId(std::string id) {
  Running(*this).id_ = std::move(id);
  return *this;
}
// For Yoyo each direction counts as a loop: 2 means there and back once.
Tweener& Tweener::SetLoops(int count, LoopType type) {
  Running(*this).loops_ = count;
  Running(*this).loopType_ = type;
  return *this;
}
Tweener& Tweener::OnUpdate(Callback<void()> fn) {
  Running(*this).onUpdate_ = std::move(fn);
  return *this;
}
// Holds a single callback, so a second call replaces the first, including the one given to
// Tweens::Delay. It does not run when the tween is killed without completing or its target dies.
Tweener& Tweener::OnComplete(Callback<void()> fn) {
  Running(*this).onComplete_ = std::move(fn);
  return *this;
}
Tweener& Tweener::SetUnscaled(bool unscaled) {
  Running(*this).unscaled_ = unscaled;
  return *this;
}
bool Tweener::active() const {
  return Running(*this).active_;
}
float Tweener::duration() const {
  return Running(*this).duration_;
}

// Shares the record's flag, which outlives the record, so the bare pointer need not be followed to
// learn that the tween has ended.
TweenHandle Tweener::Handle() {
  TweenHandle h;
  h.alive_ = Running(*this).alive_;
  h.tween_ = this;
  return h;
}

void TweenHandle::Kill(bool complete) {
  // Must come first: record memory is recycled, so a stale address could match a newer tween. The
  // match below compares addresses only.
  if (!active()) return;
  const Tweener* t = tween_;
  TweenRunner::Get().Kill([t](const RunningTween& x) { return &x == t; }, complete);
}

// --- factories -----------------------------------------------------------------------------

namespace {
// The record is not running until it is passed to Add. A null target means no object's death can
// end it.
std::unique_ptr<RunningTween> Make(std::shared_ptr<Liveness> target, float duration) {
  auto t = std::make_unique<RunningTween>();
  t->target_ = std::move(target);
  t->duration_ = duration;
  return t;
}

// Works for floats and vectors alike: from 2 to 10 at k = 0.25 gives 4. A k above 1 overshoots,
// which OutBack relies on.
auto kMix = [](auto a, auto b, float k) { return a + (b - a) * k; };

template <class V>
struct ValueTrack final : TweenTrack {
  ValueTrack(Callback<V()> g, Callback<void(V)> s, V t) : get(std::move(g)), set(std::move(s)), to(t) {}
  Callback<V()> get;
  Callback<void(V)> set;
  V to;
  V from{};
  void Begin() override { from = get(); }
  // At the end the target itself, not from + (to - from), which may round off it.
  void Apply(float k) override { set(k == 1.0f ? to : kMix(from, to, k)); }
};

template <class V>
Tweener& ValueTween(std::shared_ptr<Liveness> target, Callback<V()> get, Callback<void(V)> set, V to,
                    float duration) {
  auto t = Make(std::move(target), duration);
  // The getter and setter move into the record's own storage, so an oversized closure type fails
  // to compile in SetTrack.
  t->SetTrack<ValueTrack<V>>(std::move(get), std::move(set), to);
  return TweenRunner::Get().Add(std::move(t));
}
}  // namespace

Tweener& Tweens::Float(std::shared_ptr<Liveness> target, Callback<float()> get, Callback<void(float)> set,
                       float to, float duration) {
  return ValueTween<float>(std::move(target), std::move(get), std::move(set), to, duration);
}
Tweener& Tweens::Vec2(std::shared_ptr<Liveness> target, Callback<glm::vec2()> get,
                      Callback<void(glm::vec2)> set, glm::vec2 to, float duration) {
  return ValueTween<glm::vec2>(std::move(target), std::move(get), std::move(set), to, duration);
}
Tweener& Tweens::Vec3(std::shared_ptr<Liveness> target, Callback<glm::vec3()> get,
                      Callback<void(glm::vec3)> set, glm::vec3 to, float duration) {
  return ValueTween<glm::vec3>(std::move(target), std::move(get), std::move(set), to, duration);
}
Tweener& Tweens::Color(std::shared_ptr<Liveness> target, Callback<glm::vec4()> get,
                       Callback<void(glm::vec4)> set, glm::vec4 to, float duration) {
  return ValueTween<glm::vec4>(std::move(target), std::move(get), std::move(set), to, duration);
}

// The closures hold a bare pointer, so the liveness must be the transform's own: Advance checks it
// before each step. The path is fixed in world space, even if the parent moves meanwhile.
Tweener& Tweens::Move(Transform& tr, glm::vec3 to, float duration) {
  Transform* p = &tr;
  return Vec3(
      tr.liveness(), [p] { return p->position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, to, duration);
}
Tweener& Tweens::LocalMove(Transform& tr, glm::vec3 to, float duration) {
  Transform* p = &tr;
  return Vec3(
      tr.liveness(), [p] { return p->localPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, to,
      duration);
}

namespace {
// The height alone, of the world or the local position: the reader and writer say which. They are
// template arguments so that the closures hold one pointer and take no memory of their own.
template <glm::vec3 (Transform::*Read)() const, void (Transform::*Write)(glm::vec3)>
Tweener& HeightTween(Transform& tr, float to, float duration) {
  Transform* p = &tr;
  return Tweens::Float(
      tr.liveness(), [p] { return (p->*Read)().y; },
      [p](float y) {
        // Reads the position afresh at each step, so something else may move x and z while this
        // tween drives the height.
        glm::vec3 v = (p->*Read)();
        (p->*Write)({v.x, y, v.z});
      },
      to, duration);
}
}  // namespace

Tweener& Tweens::MoveY(Transform& tr, float to, float duration) {
  return HeightTween<&Transform::position, &Transform::SetPosition>(tr, to, duration);
}
Tweener& Tweens::LocalMoveY(Transform& tr, float to, float duration) {
  return HeightTween<&Transform::localPosition, &Transform::SetLocalPosition>(tr, to, duration);
}
Tweener& Tweens::Scale(Transform& tr, glm::vec3 to, float duration) {
  Transform* p = &tr;
  return Vec3(
      tr.liveness(), [p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, to,
      duration);
}

namespace {
struct QuatTrack final : TweenTrack {
  QuatTrack(Transform* tr, glm::quat t, bool l) : p(tr), to(t), local(l) {}
  Transform* p;
  glm::quat to;
  bool local;
  glm::quat from{};
  void Begin() override { from = local ? p->localRotation() : p->rotation(); }
  void Apply(float k) override {
    // q and -q are the same rotation; a negative dot product means the other sign lies nearer, and
    // blending towards it avoids the long way round.
    glm::quat target = glm::dot(from, to) < 0 ? -to : to;  // shortest way
    glm::quat q = k == 1.0f ? to : glm::normalize(glm::slerp(from, target, k));
    local ? p->SetLocalRotation(q) : p->SetRotation(q);
  }
};

Tweener& QuatTween(Transform& tr, glm::quat to, float duration, bool local) {
  auto t = Make(tr.liveness(), duration);
  t->SetTrack<QuatTrack>(&tr, to, local);
  return TweenRunner::Get().Add(std::move(t));
}

// A float from a given start: nothing to read when it begins.
struct FromToTrack final : TweenTrack {
  FromToTrack(Callback<void(float)> s, float f, float t) : set(std::move(s)), from(f), to(t) {}
  Callback<void(float)> set;
  float from;
  float to;
  void Begin() override {}
  void Apply(float k) override { set(k == 1.0f ? to : from + (to - from) * k); }
};
}  // namespace

Tweener& Tweens::Rotate(Transform& tr, glm::quat to, float duration) {
  return QuatTween(tr, to, duration, false);
}
Tweener& Tweens::LocalRotate(Transform& tr, glm::quat to, float duration) {
  return QuatTween(tr, to, duration, true);
}

// Nothing is written at creation: set is first called when Advance steps the tween, after any
// delay.
Tweener& Tweens::Value(float from, float to, float duration, Callback<void(float)> set,
                       std::shared_ptr<Liveness> target) {
  auto t = Make(std::move(target), duration);
  t->SetTrack<FromToTrack>(std::move(set), from, to);
  return TweenRunner::Get().Add(std::move(t));
}

// A tween with no track, so Advance only counts its time. The wait is its duration, and SetDelay
// would add to it. If the target dies first, done is not called.
Tweener& Tweens::Delay(float seconds, Callback<void()> done, std::shared_ptr<Liveness> target) {
  auto t = Make(std::move(target), seconds);
  t->ease_ = Ease::Linear;
  t->onComplete_ = std::move(done);
  return TweenRunner::Get().Add(std::move(t));
}

namespace {
// The shake's own state sits in the tween's record, so starting one allocates nothing.
struct ShakeTrack final : TweenTrack {
  ShakeTrack(Transform* tr, glm::vec3 s, int c, float r, bool snap, bool fade)
      : p(tr), strength(s), changes(c), randomness(r), snapping(snap), fadeOut(fade) {}
  Transform* p;
  glm::vec3 strength;
  int changes;
  float randomness;
  bool snapping;
  bool fadeOut;
  glm::vec3 origin{0};
  glm::vec3 offset{0};
  // No real segment is -1, so the first step always picks a direction.
  int segment = -1;
  float angle = 0;
  void Begin() override { origin = p->localPosition(); }
  // Splits the progress into equal segments and holds one offset through each. Positions are built
  // from the stored origin, not from the last one, so the offsets do not add up, and the end
  // restores the origin exactly.
  void Apply(float k) override {
    if (k >= 1.0f) {
      p->SetLocalPosition(origin);
      return;
    }
    int seg = static_cast<int>(k * changes);
    if (seg != segment) {
      segment = seg;
      // Each change turns the direction by about half a turn, give or take the randomness.
      angle += 180.0f + Random::Range(-randomness, randomness);
      float a = glm::radians(angle);
      // Tilts the direction out of the XZ plane. With a randomness of 0 there is no tilt, and half
      // turns alone swing the shake back and forth along x.
      float b = glm::radians(Random::Range(-randomness, randomness));
      glm::vec3 dir(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
      // Drops in steps, one per segment: with 10 changes the first has full strength, segment 5
      // half and the last a tenth.
      float fade = fadeOut ? 1.0f - static_cast<float>(seg) / changes : 1.0f;
      offset = dir * strength * fade;
    }
    glm::vec3 v = origin + offset;
    // Rounds the whole local position, not just the offset, so a fractional origin is also off its
    // place until the end.
    if (snapping) v = glm::round(v);
    p->SetLocalPosition(v);
  }
};
}  // namespace

Tweener& Tweens::ShakePosition(Transform& tr, float duration, glm::vec3 strength, int vibrato,
                               float randomness, bool snapping, bool fadeOut) {
  auto t = Make(tr.liveness(), duration);
  // Progress skips the easing curve, so a later SetEase has no effect on a shake.
  t->linearProgress_ = true;
  t->ease_ = Ease::Linear;
  // A vibrato of 10 over 0.5 s gives 5 changes. At least one is kept, since the fade divides by
  // this number.
  int changes = std::max(1, static_cast<int>(vibrato * duration));
  t->SetTrack<ShakeTrack>(&tr, strength, changes, randomness, snapping, fadeOut);
  return TweenRunner::Get().Add(std::move(t));
}

int Tweens::Kill(const std::shared_ptr<Liveness>& target, bool complete) {
  // Without this, null would match every tween that has no target.
  if (!target) return 0;
  return TweenRunner::Get().Kill([&](const RunningTween& t) { return t.target_ == target; }, complete);
}
int Tweens::KillId(int id, bool complete) {
  return TweenRunner::Get().Kill(
      [id](const RunningTween& t) {
        // The type is checked first because std::get throws on the wrong alternative; tweens
        // without an id never match.
        return std::holds_alternative<int>(t.id_) && std::get<int>(t.id_) == id;
      },
      complete);
}
int Tweens::KillId(const std::string& id, bool complete) {
  return TweenRunner::Get().Kill(
      [&id](const RunningTween& t) {
        return std::holds_alternative<std::string>(t.id_) && std::get<std::string>(t.id_) == id;
      },
      complete);
}
// Borrows Kill's walk over active tweens: the predicate notes a match but returns false, so none
// is ended. Unlike in Kill, a null target here finds tweens that have none.
bool Tweens::IsTweening(const std::shared_ptr<Liveness>& target) {
  bool any = false;
  TweenRunner::Get().Kill(
      [&](const RunningTween& t) {
        any = any || t.target_ == target;
        return false;
      },
      false);
  return any;
}
int Tweens::ActiveCount() {
  return TweenRunner::Get().ActiveCount();
}

}  // namespace ostrel
