// Buttons, sliders and scroll views.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "platform/Input.h"

namespace ostrel {

namespace {
// Runs a copy of a handler list. The usual few are copied onto the stack, so a click or a bar's
// change allocates nothing.
template <class... Args>
void RunCopyOf(const std::vector<Callback<void(Args...)>>& handlers, Args... args) {
  constexpr std::size_t kOnStack = 4;
  if (handlers.empty()) return;  // most bars have none, and they change every frame
  if (handlers.size() > kOnStack) {
    const auto copy = handlers;
    for (const auto& fn : copy)
      if (fn) fn(args...);
    return;
  }
  std::array<Callback<void(Args...)>, kOnStack> copy;
  const std::size_t n = handlers.size();
  std::copy(handlers.begin(), handlers.end(), copy.begin());
  for (std::size_t i = 0; i < n; ++i)
    if (copy[i]) copy[i](args...);
}
}  // namespace

// [Button] ------------------------------------------------------------------------------------
Button::Button() = default;

void Button::Click() {
  if (!ui::Interactable(*this)) return;
  // Handlers may change the list (or destroy this button), so run a copy.
  RunCopyOf(onClick);
}

void Button::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, interactable);
}

// [Slider] ------------------------------------------------------------------------------------
float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  return std::abs(span) < 1e-9f ? 0.0f : (value_ - minValue) / span;
}

void Slider::SetValue(float v) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  const bool changed = v != value_;
  value_ = v;
  ApplyFill();
  if (changed) {
    RunCopyOf(onValueChanged, value_);
  }
}

void Slider::ApplyFill() {
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = std::clamp(normalizedValue(), 0.0f, 1.0f);
  }
}

Tweener& Slider::TweenValue(float to, float duration) {
  return Tweens::Float(
      liveness(), [this] { return value_; }, [this](float v) { SetValue(v); }, to, duration);
}

void Slider::DescribeUi(Json& ui) const {
  ui.Set("value", Json(std::round(value_ * 10000.0f) / 10000.0f));
}

// [ScrollRect] --------------------------------------------------------------------------------
namespace {
// The content's bounds in the scroll view's local units.
RectTransform::Rect ContentBounds(const RectTransform& content) {
  const glm::vec2 pivot = ui::PivotInParent(content);
  const RectTransform::Rect r = content.rect();
  const glm::vec2 s(content.transform().localScale());
  return {pivot + r.min * s, pivot + r.max * s};
}
}  // namespace

glm::vec2 ScrollRect::normalizedPosition() const {
  const RectTransform* view = GetComponent<RectTransform>();
  const RectTransform* c = content.get();
  if (!view || !c) return {0, 0};
  const RectTransform::Rect v = view->rect(), b = ContentBounds(*c);
  glm::vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    const float range = b.size()[a] - v.size()[a];
    out[a] = range > 1e-4f ? (v.min[a] - b.min[a]) / range : 0.0f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  const RectTransform* view = GetComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return;
  const RectTransform::Rect v = view->rect(), b = ContentBounds(*c);
  for (int a = 0; a < 2; ++a) {
    const float range = b.size()[a] - v.size()[a];
    if (range <= 1e-4f) continue;
    const float wantMin = v.min[a] - std::clamp(p[a], 0.0f, 1.0f) * range;
    c->anchoredPosition[a] += wantMin - b.min[a];
  }
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::Describe(FieldWriter& out) const {
  const glm::vec2 p = normalizedPosition();
  out.Field("normalizedPosition", glm::vec3(p, 0));
}

void ScrollRect::OnUpdate() {
  const RectTransform* view = GetComponent<RectTransform>();
  if (!view || !content) return;
  const glm::vec2 pointer = Input::mousePosition();
  // Only a press that lands on this view (not on something drawn over it, nor on a scroll view
  // nested inside) starts a drag.
  if (Input::GetMouseButtonDown(0) && view->ContainsScreenPoint(pointer) &&
      ui::ScrollViewFor(UI::Raycast(pointer)) == this) {
    dragging_ = true;
    lastPointer_ = pointer;
  }
  if (dragging_ && Input::GetMouseButton(0)) {
    // Screen pixels to local units through the inverse of the view's screen transform.
    const glm::mat3 inv = glm::inverse(ui::ScreenMatrix(*view));
    glm::vec2 delta = glm::vec2(inv * glm::vec3(pointer - lastPointer_, 0));
    lastPointer_ = pointer;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta != glm::vec2(0)) {
      content->anchoredPosition += delta;
      // No elastic overscroll: keep the content covering the view.
      const glm::vec2 p = normalizedPosition();
      SetNormalizedPosition(glm::clamp(p, glm::vec2(0), glm::vec2(1)));
    }
  }
  if (!Input::GetMouseButton(0)) dragging_ = false;
}

}  // namespace ostrel
