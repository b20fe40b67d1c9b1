#include "app/BotEyes.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace ostrel {

namespace {
constexpr long kStillFrames = 4;
// Room made at the start for every path the bot looks at and their texts.
constexpr size_t kPathRoom = 64;
constexpr size_t kNameRoom = kPathRoom * 64;

bool OnScreen(glm::vec2 p) {
  const glm::vec2 size(Input::screenSize());
  return p.x >= 1 && p.y >= 1 && p.x <= size.x - 1 && p.y <= size.y - 1;
}

bool IsOrUnder(const SceneObject* hit, const SceneObject& target) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &target) return true;
  return false;
}
}  // namespace

BotEyes::BotEyes() {
  paths_.reserve(kPathRoom);
  names_.reserve(kNameRoom);
}

BotEyes::Path& BotEyes::Find(std::string_view path) const {
  const size_t n = paths_.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = next_ + k < n ? next_ + k : next_ + k - n;
    Path& p = paths_[i];
    if (p.size == path.size() && std::string_view(names_.data() + p.at, p.size) == path) {
      next_ = i + 1 < n ? i + 1 : 0;
      return p;
    }
  }
  Path& p = paths_.emplace_back();
  p.at = names_.size();
  p.size = path.size();
  names_.append(path);
  next_ = 0;
  return p;
}

SceneObject* BotEyes::Answer(Path& p, std::string_view path) const {
  if (p.look != look_) {
    SceneObject* o = SceneObject::Find(path);
    p.object = o && o->activeInHierarchy() ? o : nullptr;
    p.look = look_;
  }
  return p.object;
}

SceneObject* BotEyes::Visible(std::string_view path) const {
  return Answer(Find(path), path);
}

std::optional<glm::vec2> BotEyes::Pressable(std::string_view path) {
  Path& s = Find(path);
  SceneObject* o = Answer(s, path);
  Button* button = o ? o->GetComponent<Button>() : nullptr;
  glm::vec2 centre;
  if (!button || !button->isActiveAndEnabled() || !button->interactable || !UI::ScreenCenterOf(*o, centre) ||
      !OnScreen(centre) || !IsOrUnder(UI::Raycast(centre), *o)) {
    // Pressable again, it starts its still time afresh.
    if (s.seen) s.last = frame_ - 2;
    return std::nullopt;
  }
  if (!s.seen || s.last < frame_ - 1 || glm::length(s.centre - centre) > 0.5f) {
    s.seen = true;
    s.centre = centre;
    s.since = frame_;
  }
  s.last = frame_;
  if (frame_ - s.since < kStillFrames) return std::nullopt;
  return centre;
}

std::optional<glm::vec2> BotEyes::PointOn(const Camera& camera, const SceneObject& target,
                                          uint32_t layerMask) {
  glm::vec3 aim = target.transform().position();
  for (const auto& c : target.components())
    if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->enabled()) aim = col->worldCenter();
  const glm::vec3 projected = camera.WorldToScreenPoint(aim);
  if (projected.z <= 0) return std::nullopt;
  const glm::vec2 centre(projected);
  // The centre first; a tower or a label in front of it still leaves some of the cell to touch.
  const glm::vec2 offsets[] = {{0, 0}, {0, -12}, {12, 0}, {-12, 0}, {0, 12}, {0, -24}, {20, -16}, {-20, -16}};
  for (glm::vec2 d : offsets) {
    const glm::vec2 p = centre + d;
    if (!OnScreen(p) || UI::Raycast(p)) continue;
    RaycastHit hit;
    if (Physics::Raycast(camera.ScreenPointToRay(p), hit, 2000, layerMask) && hit.gameObject() == &target)
      return p;
  }
  return std::nullopt;
}

glm::vec2 BotEyes::FreeScreenPoint() {
  const glm::vec2 size(Input::screenSize());
  const glm::vec2 candidates[] = {{0.5f, 0.45f}, {0.5f, 0.3f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.6f}};
  for (glm::vec2 c : candidates)
    if (!UI::Raycast(c * size)) return c * size;
  return candidates[0] * size;
}

void BotEyes::Tap(glm::vec2 point) {
  InputFeed::PointerMove(point);
  InputFeed::PointerDown(point);
  InputFeed::PointerUp(point);
}

void BotEyes::Key(std::string_view name) {
  InputFeed::KeyDown(name);
  InputFeed::KeyUp(name);
}

}  // namespace ostrel
