// Rect layout: anchors in the parent's rect, pivot, anchored position and size; canvases cover the
// screen in reference units.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/UiLayout.h"
#include "platform/Input.h"

namespace ostrel {

namespace ui {

glm::vec2 ScreenSize() {
  return glm::max(glm::vec2(Input::screenSize()), glm::vec2(1));
}

namespace {
// Rotation about z and the x/y scale of the object's own Transform, as a 2D linear map.
glm::mat3 LocalTurnAndScale(const RectTransform& r) {
  const Transform& t = r.transform();
  const glm::vec3 s = t.localScale();
  const glm::vec3 x = t.localRotation() * glm::vec3(1, 0, 0);
  const float angle = std::atan2(x.y, x.x);
  const float c = std::cos(angle), sn = std::sin(angle);
  return glm::mat3(glm::vec3(c * s.x, sn * s.x, 0), glm::vec3(-sn * s.y, c * s.y, 0), glm::vec3(0, 0, 1));
}
glm::mat3 Translate(glm::vec2 p) {
  glm::mat3 m(1);
  m[2] = glm::vec3(p, 1);
  return m;
}
}  // namespace

namespace {
// A parent rect of this size has its pivot at the origin, so its min corner is -pivot * size.
glm::vec2 PivotInRect(const RectTransform& r, const RectTransform& parent, glm::vec2 parentSize) {
  const glm::vec2 min = -parent.pivot * parentSize;
  const glm::vec2 refMin = min + parentSize * r.anchorMin;
  const glm::vec2 refMax = min + parentSize * r.anchorMax;
  return glm::mix(refMin, refMax, r.pivot) + r.anchoredPosition;
}

void MoveTo(RectTransform& r, glm::vec2 p) {
  Transform& t = r.transform();
  const glm::vec3 old = t.localPosition();
  // Positions are relative to the parent rect's pivot, which is the parent transform's origin.
  if (std::abs(old.x - p.x) > 1e-4f || std::abs(old.y - p.y) > 1e-4f) t.SetLocalPosition({p.x, p.y, old.z});
}
}  // namespace

glm::vec2 PivotInParent(const RectTransform& r) {
  if (const Canvas* c = r.GetComponent<Canvas>()) {
    // A canvas is the screen: its pivot sits at the pivot of the screen rect.
    return r.pivot * (ScreenSize() / c->scaleFactor());
  }
  const RectTransform* parent = r.parentRect();
  if (!parent) return r.anchoredPosition;
  return PivotInRect(r, *parent, parent->rect().size());
}

glm::mat3 ScreenMatrix(const RectTransform& r) {
  if (const Canvas* c = r.GetComponent<Canvas>()) {
    const float s = c->scaleFactor();
    glm::mat3 scale(1);
    scale[0][0] = scale[1][1] = s;
    return scale * Translate(PivotInParent(r));
  }
  const RectTransform* parent = r.parentRect();
  glm::mat3 base(1);
  if (parent) {
    base = ScreenMatrix(*parent);
  } else {
    // Outside any canvas: treat it as a root at the screen's bottom-left in pixels.
    base = glm::mat3(1);
  }
  return base * Translate(PivotInParent(r)) * LocalTurnAndScale(r);
}

void SyncTransform(RectTransform& r) {
  MoveTo(r, r.GetComponent<Canvas>() ? glm::vec2(0) : PivotInParent(r));
}

void SyncTransform(RectTransform& r, const RectTransform* parent, glm::vec2 parentSize) {
  MoveTo(r, parent ? PivotInRect(r, *parent, parentSize) : r.anchoredPosition);
}

}  // namespace ui

void RectTransform::Stretch(glm::vec4 insets) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // Offsets from the anchors: left/bottom inwards, right/top inwards.
  sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
  // The pivot keeps its relative place inside the inset rect.
  anchoredPosition = {insets.x * (1 - pivot.x) - insets.z * pivot.x,
                      insets.y * (1 - pivot.y) - insets.w * pivot.y};
}

RectTransform::Rect RectTransform::rect() const {
  glm::vec2 size;
  if (const Canvas* c = GetComponent<Canvas>()) {
    size = ui::ScreenSize() / c->scaleFactor();
  } else if (const RectTransform* parent = parentRect()) {
    size = parent->rect().size() * (anchorMax - anchorMin) + sizeDelta;
  } else {
    size = sizeDelta;
  }
  return {-pivot * size, (glm::vec2(1) - pivot) * size};
}

RectTransform::Rect RectTransform::screenRect() const {
  const glm::mat3 m = ui::ScreenMatrix(*this);
  const Rect r = rect();
  Rect out{ui::Apply(m, r.min), ui::Apply(m, r.min)};
  for (glm::vec2 corner : {glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)}) {
    const glm::vec2 p = ui::Apply(m, corner);
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixel) const {
  // Exact for turned rects: test in local units.
  const glm::mat3 m = ui::ScreenMatrix(*this);
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  const glm::vec2 local = ui::Apply(glm::inverse(m), pixel);
  return rect().Contains(local);
}

RectTransform* RectTransform::parentRect() const {
  if (GetComponent<Canvas>()) return nullptr;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

Tweener& RectTransform::TweenAnchorPos(glm::vec2 to, float duration) {
  return Tweens::Vec2(
      liveness(), [this] { return anchoredPosition; }, [this](glm::vec2 v) { anchoredPosition = v; }, to,
      duration);
}

Tweener& RectTransform::TweenAnchorPosY(float to, float duration) {
  return Tweens::Float(
      liveness(), [this] { return anchoredPosition.y; }, [this](float y) { anchoredPosition.y = y; }, to,
      duration);
}

Tweener& RectTransform::TweenSizeDelta(glm::vec2 to, float duration) {
  return Tweens::Vec2(
      liveness(), [this] { return sizeDelta; }, [this](glm::vec2 v) { sizeDelta = v; }, to, duration);
}

void RectTransform::Describe(FieldWriter& out) const {
  out.Field("anchoredPosition", glm::vec3(anchoredPosition, 0));
  out.Field("sizeDelta", glm::vec3(sizeDelta, 0));
}

SceneObject& CreateUIObject(std::string name, Transform* parent) {
  SceneObject& o = SceneObject::Create(std::move(name), parent);
  o.AddComponent<RectTransform>();
  if (parent) o.SetLayer(parent->gameObject().layer());
  return o;
}

}  // namespace ostrel
