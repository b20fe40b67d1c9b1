/*
 * Builds the game list screen at the first Show and afterwards only hides and shows it, refilling
 * the rows from games_ each time. Button taps come back through listeners that hold weak pointers
 * to the presenter, so it must be owned by a shared_ptr, as the install function arranges. A row
 * tap hands the stored game to PromotionLibrary.
 */
#include "sdk/promotion/WindowGameCenterPresenter.h"

#include <string>

#include "platform/SpritePainter.h"
#include "sdk/common/OverlaySprites.h"
#include "sdk/promotion/PromotionLibrary.h"

namespace ostrel::sdk {

namespace {

constexpr glm::vec4 kShade{0.03f, 0.05f, 0.12f, 0.96f};
constexpr glm::vec4 kRow{0.97f, 0.96f, 0.92f, 1};
constexpr glm::vec4 kInk{0.12f, 0.14f, 0.24f, 1};
constexpr glm::vec4 kSoftInk{0.4f, 0.43f, 0.55f, 1};
constexpr float kRowHeight = 190;
// Also fixes the list's height, 8 x 190 = 1520; games after the eighth get no row.
constexpr size_t kMaxRows = 8;

SceneObject& Box(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
  SceneObject& o = CreateUIObject(std::move(name), &parent);
  auto* rect = o.GetComponent<RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->sizeDelta = size;
  rect->anchoredPosition = pos;
  return o;
}

Text& Label(Transform& parent, std::string name, glm::vec2 size, glm::vec2 pos, int fontSize, glm::vec4 color,
            FontStyle style = FontStyle::Normal) {
  Text& text = Box(parent, std::move(name), {0.5f, 0.5f}, size, pos).AddComponent<Text>();
  text.fontSize = fontSize;
  text.fontStyle = style;
  text.color = color;
  // Labels let taps through, so a tap on a row's text still reaches the row's button.
  text.raycastTarget = false;
  text.wrap = false;
  return text;
}

}  // namespace

void WindowGameCenterPresenter::Build() {
  SceneObject& root = SceneObject::Create("NativeGameCenter");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  MarkPersistent(root);
  screen_ = &root;

  // The shade takes every tap outside the rows, so none reaches the game below.
  SceneObject& shade = CreateUIObject("Shade", &root.transform());
  shade.GetComponent<RectTransform>()->Stretch();
  shade.AddComponent<Image>().color = kShade;

  Label(root.transform(), "Title", {900, 120}, {0, 800}, 72, glm::vec4(1), FontStyle::Bold)
      .SetText("Game Center");
  list_ = &Box(root.transform(), "List", {0.5f, 0.5f}, {920, kRowHeight * kMaxRows}, {0, -40});
  empty_ = &Label(root.transform(), "Empty", {900, 100}, {0, 0}, 48, kSoftInk);
  empty_->SetText("No games to show");

  // The persistent scene objects can outlive the presenter; with a weak pointer a late tap then
  // does nothing instead of touching a destroyed object.
  std::weak_ptr<WindowGameCenterPresenter> weak = weak_from_this();
  SceneObject& close = Box(root.transform(), "CloseButton", {1, 1}, {140, 140}, {-100, -100});
  close.AddComponent<Image>().sprite = OverlayCloseSprite();
  close.AddComponent<Button>().AddListener([weak] {
    if (auto self = weak.lock()) self->Close();
  });
  root.SetActive(false);
}

void WindowGameCenterPresenter::BuildRows() {
  const auto& shown = list_->transform().children();
  // Loops over a copy of the child list, so destroying a child cannot disturb the iteration.
  for (Transform* child : std::vector<Transform*>(shown.begin(), shown.end())) Destroy(&child->gameObject());
  std::weak_ptr<WindowGameCenterPresenter> weak = weak_from_this();
  const size_t rows = std::min(games_.size(), kMaxRows);
  for (size_t i = 0; i < rows; ++i) {
    // Centre of the first row, measured from the list's middle: 760 - 95 = 665. The next sits at
    // 475 and the eighth at -665; faces 170 high leave gaps of 20.
    const float top = kRowHeight * kMaxRows / 2 - kRowHeight / 2;
    SceneObject& row = Box(list_->transform(), "Row" + std::to_string(i), {0.5f, 0.5f},
                           {900, kRowHeight - 20}, {0, top - kRowHeight * static_cast<float>(i)});
    Image& face = row.AddComponent<Image>();
    face.sprite = OverlayRoundedSprite();
    face.type = ImageType::Sliced;
    face.color = kRow;
    // Captures the index, not the game. This holds because Show replaces games_ and the rows
    // together.
    row.AddComponent<Button>().AddListener([weak, i] {
      if (auto self = weak.lock()) self->PressRow(i);
    });
    Label(row.transform(), "Title", {840, 70}, {0, 28}, 52, kInk, FontStyle::Bold).SetText(games_[i].title);
    Label(row.transform(), "Package", {840, 50}, {0, -40}, 34, kSoftInk).SetText(games_[i].packageName);
  }
  empty_->gameObject().SetActive(rows == 0);
}

// games_ must be set before BuildRows reads it, and the screen is activated last, once its rows
// match the new list.
void WindowGameCenterPresenter::Show(const std::vector<PromotedGame>& games) {
  if (!screen_) Build();
  games_ = games;
  BuildRows();
  screen_->SetActive(true);
}

void WindowGameCenterPresenter::Close() {
  if (screen_) screen_->SetActive(false);
}

bool WindowGameCenterPresenter::IsShowing() const {
  return screen_ && screen_->activeSelf();
}

void WindowGameCenterPresenter::PressRow(size_t index) {
  if (index < games_.size()) PromotionLibrary::OpenGame(games_[index]);
}

void InstallWindowGameCenterPresenter() {
  // Shared ownership is required: without it weak_from_this gives an empty pointer and neither the
  // rows nor the close button would respond.
  PromotionLibrary::SetGameCenterPresenter(std::make_shared<WindowGameCenterPresenter>());
}

}  // namespace ostrel::sdk
