/*
 * Polls Files each frame for a cannot-save message and, on the first non-empty one, builds a
 * persistent canvas with a strip and label, keeping a reference that stops further polling.
 */
#include "engine/ui/SaveNotice.h"

#include "platform/Files.h"
#include "platform/UI.h"

namespace ostrel {

namespace {

constexpr glm::vec4 kStrip{0.55f, 0.08f, 0.16f, 0.92f};

SceneObject& Build(const std::string& notice) {
  SceneObject& root = SceneObject::Create("SaveNotice");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = SaveNotice::kSortingOrder;
  MarkPersistent(root);

  SceneObject& strip = CreateUIObject("Strip", &root.transform());
  auto* rect = strip.GetComponent<RectTransform>();
  // Both anchors meet at the parent's top centre, so sizeDelta is the full size; with the top-edge
  // pivot, the strip spans 12 to 122 units below the top.
  rect->SetAnchors({0.5f, 1}, {0.5f, 1});
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {1040, 110};
  rect->anchoredPosition = {0, -12};
  Image& image = strip.AddComponent<Image>();
  image.color = kStrip;
  image.raycastTarget = false;  // taps reach the game below

  SceneObject& label = CreateUIObject("Text", &strip.transform());
  label.GetComponent<RectTransform>()->Stretch();
  Text& text = label.AddComponent<Text>();
  text.fontSize = 30;
  text.fontStyle = FontStyle::Bold;
  text.color = glm::vec4(1);
  // Hit tests visit children too, so the label must opt out as well.
  text.raycastTarget = false;
  text.SetText(notice);
  return root;
}

}  // namespace

SaveNotice& SaveNotice::Get() {
  static SaveNotice* notice = new SaveNotice();  // lives as long as the world it is registered with
  return *notice;
}

SaveNotice::SaveNotice() = default;

void SaveNotice::BeginFrame() {
  if (shown_) return;
  std::string notice = Files::CannotSaveNotice();
  // Empty means nothing to show yet; the next frame asks again.
  if (notice.empty()) return;
  shown_ = Ref<SceneObject>(&Build(notice));
}

}  // namespace ostrel
