// Canvases and canvas groups.
#include <algorithm>
#include <cmath>

#include "engine/ui/SaveNotice.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace ostrel {
namespace {
std::vector<Canvas*>& ActiveCanvases() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

float Canvas::scaleFactor() const {
  // Match width or height in log space, so a window twice as wide and half as high keeps the scale.
  const glm::vec2 screen = ui::ScreenSize();
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
  const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * t);
}

void Canvas::OnEnable() {
  auto& list = ActiveCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
  std::erase(ActiveCanvases(), this);
}

Canvas::~Canvas() {
  std::erase(ActiveCanvases(), this);
}

const std::vector<Canvas*>& Canvas::Active() {
  auto& list = ActiveCanvases();
  std::erase_if(list, [](Canvas* c) { return !c->isActiveAndEnabled(); });
  // Insertion sort keeps enabling order among equals without the buffer a stable sort takes.
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && list[j]->sortingOrder < list[j - 1]->sortingOrder; --j)
      std::swap(list[j], list[j - 1]);
  return list;
}

void CanvasGroup::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, alpha, interactable, blocksRaycasts);
}

}  // namespace ostrel
