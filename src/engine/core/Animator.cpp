// Animator: plays one state's clip at a time, sampling keyframed tracks or a procedural clip.
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/App.h"

namespace ostrel {

namespace {
// Keys must be in rising order of time, as the search relies on it. Outside their span the end
// values hold. For keys 0 at time 0 and 10 at time 2, t = 0.5 gives u = 0.25 and the value 2.5.
glm::vec3 Sample(const AnimationTrack& track, float t) {
  const auto& k = track.keys;
  if (k.empty()) return glm::vec3(0);
  if (t <= k.front().first) return k.front().second;
  if (t >= k.back().first) return k.back().second;
  // Finds the first key later than t; the returns above mean there is a key before it as well.
  auto it = std::upper_bound(k.begin(), k.end(), t, [](float v, const auto& key) { return v < key.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  float u = (t - a.first) / std::max(b.first - a.first, 1e-6f);
  return a.second + (b.second - a.second) * u;
}
}  // namespace

// A known name gets the new clip, but a state already playing keeps the old one in clip_ until its
// next Play.
void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
  for (auto& s : states_)
    if (s.first == name) {
      s.second = std::move(clip);
      return;
    }
  states_.emplace_back(std::move(name), std::move(clip));
}

// Applies time 0 at once, so the pose does not wait for an update. An unknown name leaves the
// current state running.
void Animator::Play(std::string_view state) {
  for (auto& s : states_)
    if (s.first == state) {
      current_ = s.first;
      clip_ = s.second;
      time_ = 0;
      Apply();
      return;
    }
  Log::Warn("animator on " + gameObject().Path() + " has no state \"" + std::string(state) + "\"");
}

bool Animator::isPlaying() const {
  return clip_ && (clip_->loop || time_ < clip_->length);
}

// A state played before the start is not replaced by the default.
void Animator::OnStart() {
  if (!defaultState.empty() && current_.empty()) Play(defaultState);
}

// time_ runs on past the clip's end; Apply wraps or holds it, so a finished clip keeps setting its
// last pose.
void Animator::OnUpdate() {
  if (!clip_) return;
  time_ += Time::deltaTime() * speed;
  Apply();
}

void Animator::Apply() {
  if (!clip_) return;
  // At time 7 a looping 3-second clip is sampled at 1, any other at 3.
  float t =
      clip_->loop && clip_->length > 0 ? std::fmod(time_, clip_->length) : std::min(time_, clip_->length);
  // Runs before the tracks, so a track that sets the same property wins.
  if (clip_->procedural) clip_->procedural(gameObject(), t);
  for (const AnimationTrack& track : clip_->tracks) {
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!target) continue;
    glm::vec3 v = Sample(track, t);
    switch (track.property) {
      case AnimationTrack::Property::LocalPosition:
        target->SetLocalPosition(v);
        break;
      case AnimationTrack::Property::LocalEuler:
        target->SetLocalEulerAngles(v);
        break;
      case AnimationTrack::Property::LocalScale:
        target->SetLocalScale(v);
        break;
    }
  }
}

void Animator::Describe(FieldWriter& out) const {
  out.Field("state", current_);
  out.Field("time", time_);
  OSTREL_FIELDS(out, speed);
  out.Field("enabled", enabled());
}

}  // namespace ostrel
