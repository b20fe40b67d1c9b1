#include "app/BotEyes.h"

#include <cstring>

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

// The last eight bytes of a path: the bot's paths differ most at their ends, so these find its
// slot and are compared first, leaving a full comparison for the one that matches.
uint64_t TailOf(std::string_view path) {
  uint64_t tail = 0;
  if (path.size() >= sizeof tail)
    std::memcpy(&tail, path.data() + path.size() - sizeof tail, sizeof tail);
  else
    for (char c : path) tail = tail << 8 | static_cast<unsigned char>(c);
  return tail;
}
}  // namespace

BotEyes::BotEyes() {
  paths_.reserve(kPathRoom);
  names_.reserve(kNameRoom);
  slots_.assign(2 * kPathRoom, -1);
}

size_t BotEyes::SlotOf(uint64_t tail, size_t size) const {
  return static_cast<size_t>(((tail ^ size) * 0x9E3779B97F4A7C15ull) >> 40) & (slots_.size() - 1);
}

BotEyes::Path& BotEyes::Find(std::string_view path) const {
  const uint64_t tail = TailOf(path);
  size_t slot = SlotOf(tail, path.size());
  for (; slots_[slot] >= 0; slot = (slot + 1) & (slots_.size() - 1)) {
    Path& p = paths_[slots_[slot]];
    if (p.tail == tail && p.size == path.size() &&
        std::memcmp(names_.data() + p.at, path.data(), path.size()) == 0)
      return p;
  }
  Path& p = paths_.emplace_back();
  p.at = names_.size();
  p.size = path.size();
  p.tail = tail;
  names_.append(path);
  if (2 * paths_.size() <= slots_.size()) {
    slots_[slot] = static_cast<int>(paths_.size() - 1);
  } else {
    // More paths than the room made at the start: twice the slots, every path placed again.
    slots_.assign(2 * slots_.size(), -1);
    for (size_t i = 0; i < paths_.size(); ++i) {
      size_t free = SlotOf(paths_[i].tail, paths_[i].size);
      while (slots_[free] >= 0) free = (free + 1) & (slots_.size() - 1);
      slots_[free] = static_cast<int>(i);
    }
  }
  return paths_.back();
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
