// The home screen's video card and game-center button bar, and the recommendation panel.
#include "content/PromotionPart.h"

#include <cmath>

#include "content/UiKit.h"
#include "home/StartPanel.h"
#include "platform/Animator.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "platform/Video.h"
#include "promotion/GameCenterButton.h"
#include "promotion/GameCenterButtonBar.h"
#include "promotion/GameCenterManager.h"
#include "promotion/InAppGameCenter.h"
#include "promotion/InAppGameCenterListItem.h"
#include "promotion/MoreGamesGate.h"
#include "promotion/PlayerController.h"

namespace ostrel {

namespace {

using namespace kit;
using GameCenter::GameCenter::GameCenterManager;
using GameCenter::GameCenter::InAppGameCenter;
using GameCenter::GameCenter::InAppGameCenterListItem;

constexpr int kPanelSortingOrder = 20;  // above the home dialogs
constexpr float kRowHeight = 230;

// Stacks the active children of a list's content from the top and sizes the content to them.
class ListStack : public Component {
 public:
  float rowHeight = kRowHeight;
  void OnLateUpdate() override {
    float y = 0;
    for (Transform* child : transform().children()) {
      if (!child->gameObject().activeSelf()) continue;
      if (auto* rect = child->gameObject().GetComponent<RectTransform>()) rect->anchoredPosition = {0, -y};
      y += rowHeight;
    }
    if (auto* rect = GetComponent<RectTransform>()) rect->sizeDelta.y = y;
  }
  std::string_view TypeName() const override { return "ListStack"; }
  void Describe(FieldWriter& out) const override { out.Field("rowHeight", Json(rowHeight)); }
};

std::shared_ptr<AnimationClip> Procedural(std::string name, float length,
                                          std::function<void(SceneObject&, float)> fn) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = true;
  clip->procedural = std::move(fn);
  return clip;
}

// An animator that starts disabled and plays its one looping state once enabled.
Animator& LoopingAnimator(SceneObject& o, std::shared_ptr<AnimationClip> clip) {
  Animator& animator = o.AddComponent<Animator>();
  animator.defaultState = clip->name;
  animator.AddState(animator.defaultState, std::move(clip));
  animator.SetEnabled(false);
  return animator;
}

// [Video card] --------------------------------------------------------------------------------
// On the card's picture: the whole card shows only while the picture does, that is once a video
// is prepared, and is neither seen nor in the way of taps before.
class RevealWithPicture : public Component {
 public:
  Ref<CanvasGroup> card;
  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }
  std::string_view TypeName() const override { return "RevealWithPicture"; }
  void Describe(FieldWriter& out) const override { out.Field("card", card); }

 private:
  void Show(bool shown) {
    if (!card) return;
    card->alpha = shown ? 1.0f : 0.0f;
    card->blocksRaycasts = shown;
  }
};

// A frame design: a coloured border and a title plate whose text breathes while a video plays.
SceneObject& BuildFrame(Transform& card, std::string name, glm::vec4 color, float titleY) {
  SceneObject& frame = Fill(card, std::move(name));
  Image& border = SlicedPicture(frame.transform(), "Border", sprites::Panel(), {}, color);
  border.GetComponent<RectTransform>()->Stretch({-10, -10, -10, -10});
  Image& plate = SlicedPicture(frame.transform(), "Plate", sprites::Pill(), {{380, 64}, {0, titleY}}, color);
  Text& title = Label(plate.transform(), "Title", "", {{360, 60}, {0, 2}}, Headline(36));
  // The frame keeps "Title" as a direct child, as the card looks it up by name.
  title.transform().SetParent(&frame.transform(), false);
  title.GetComponent<RectTransform>()->anchoredPosition = {0, titleY + 2};
  LoopingAnimator(title.gameObject(), Procedural("pulse", 1.2f, [](SceneObject& o, float t) {
                    const float s = 1 + 0.05f * std::sin(t / 1.2f * 6.2831853f);
                    o.transform().SetLocalScale(glm::vec3(s, s, 1));
                  }));
  frame.SetActive(false);
  return frame;
}

SceneObject& BuildVideoCard(Transform& parent) {
  SceneObject& card = Rect(parent, "VideoCard", {{420, 300}, {30, -440}, {0, 1}, {0, 1}});
  Image& back = card.AddComponent<Image>();
  back.sprite = sprites::Panel();
  back.type = ImageType::Sliced;
  back.color = {0.08f, 0.1f, 0.2f, 0.85f};
  card.AddComponent<Button>();
  VideoPlayer& player = card.AddComponent<VideoPlayer>();
  player.SetLooping(true);
  CanvasGroup& group = card.AddComponent<CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;

  SceneObject& content = Rect(card.transform(), "VideoContent", {{396, 223}, {0, 26}});
  RawImage& screen = content.AddComponent<RawImage>();
  screen.raycastTarget = false;
  auto texture = std::make_shared<Texture>(480, 270);
  screen.texture = texture;
  player.SetTargetTexture(texture);
  content.SetActive(false);
  content.AddComponent<RevealWithPicture>().card = &group;

  std::vector<Ref<SceneObject>> frames = {&BuildFrame(card.transform(), "UiFrame0", colors::kBlue, -118),
                                          &BuildFrame(card.transform(), "UiFrame1", colors::kPink, -118)};
  // Over the frames: their borders stand out around the picture.
  content.transform().SetAsLastSibling();
  auto& controller = card.AddComponent<GameCenter::Video::PlayerController>();
  controller.VideoContent = &content;
  controller.UiFrames = std::move(frames);
  return card;
}

// [Game-center button bar] ---------------------------------------------------------------------
SceneObject& BuildButtonBar(Transform& parent) {
  SceneObject& bar = Rect(parent, "GameCenterButtonBar", {{300, 200}, {0, -440}, {1, 1}, {1, 1}});
  Rect(bar.transform(), "ButtonMoveTarget", {{10, 10}, {10, 0}});
  // Laid out beyond the screen edge; the bar slides it in.
  Button& button =
      IconButton(bar.transform(), "GameCenterButton", Icon::Star, {{160, 160}, {330, 10}}, colors::kPink);
  Label(button.transform(), "Caption", "More Games", {{260, 50}, {0, -100}}, Headline(34));
  LoopingAnimator(button.gameObject(), Procedural("shake", 0.5f, [](SceneObject& o, float t) {
                    o.transform().SetLocalEulerAngles({0, 0, 12 * std::sin(t / 0.5f * 6.2831853f)});
                  }));
  button.gameObject().AddComponent<GameCenter::GameCenterButton::MoreGamesGate>();
  auto& gameCenterButton = button.gameObject().AddComponent<GameCenter::GameCenterButton::GameCenterButton>();
  Ref<GameCenter::GameCenterButton::GameCenterButton> ref = &gameCenterButton;
  button.AddListener([ref] {
    if (ref) ref->OnGameCenterClick();
  });
  auto& slide = bar.AddComponent<GameCenter::GameCenterButton::GameCenterButtonBar>();
  slide._buttonRectTransform = button.GetComponent<RectTransform>();
  slide.moveTime = 0.6f;
  return bar;
}

// [Recommendation panel] -----------------------------------------------------------------------
// Where the parts of an entry sit, relative to its centre.
struct EntryLayout {
  glm::vec2 size, iconSize, iconPos;
  Place title, desc, get;
  int titleFont, descFont;
};

// An entry hangs from its parent's top edge; `parent` null makes it a template's root. The whole
// entry is the button; the "Get" pill only says what a tap does.
InAppGameCenterListItem& BuildEntry(Transform* parent, std::string name, const EntryLayout& layout) {
  SceneObject& entry = CreateUIObject(std::move(name), parent);
  auto* rect = entry.GetComponent<RectTransform>();
  rect->SetAnchors({0.5f, 1}, {0.5f, 1});
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = layout.size;
  Image& face = entry.AddComponent<Image>();
  face.sprite = sprites::Panel();
  face.type = ImageType::Sliced;
  face.color = colors::kCream;
  Button& button = entry.AddComponent<Button>();
  button.pressedScale = 0.98f;

  SceneObject& icon = Rect(entry.transform(), "Icon", {layout.iconSize, layout.iconPos});
  RawImage& picture = icon.AddComponent<RawImage>();
  picture.raycastTarget = false;
  icon.SetActive(false);  // shown once its picture arrived
  TextStyle titleStyle = PanelTitle(layout.titleFont);
  titleStyle.alignment = TextAnchor::MiddleLeft;
  Text& title = Label(entry.transform(), "Title", "", layout.title, titleStyle);
  title.bestFit = true;  // game names come from the service, of any length
  Text& desc =
      Label(entry.transform(), "Description", "", layout.desc,
            {layout.descFont, colors::kInkSoft, glm::vec4(0), FontStyle::Normal, TextAnchor::MiddleLeft});
  desc.wrap = true;
  desc.bestFit = true;
  Image& get = SlicedPicture(entry.transform(), "Get", sprites::ButtonFace(), layout.get, colors::kGreen);
  Label(get.transform(), "Label", "Get", {layout.get.size - glm::vec2(20), {0, 4}}, Headline(46));

  auto& item = entry.AddComponent<InAppGameCenterListItem>();
  item.Icon = &picture;
  item.Title = &title;
  item.Description = &desc;
  Ref<InAppGameCenterListItem> ref = &item;
  button.AddListener([ref] {
    if (ref) ref->OnClickBtn();
  });
  return item;
}

Prefab ListEntryTemplate() {
  return Prefab("GameCenterItem", []() -> SceneObject& {
    const EntryLayout row{{860, 210},
                          {170, 170},
                          {-320, 0},
                          {{450, 64}, {5, 50}},
                          {{450, 104}, {5, -30}},
                          {{150, 96}, {330, 0}},
                          46,
                          34};
    return BuildEntry(nullptr, "GameCenterItem", row).gameObject();
  });
}

void BuildGameCenter() {
  SceneObject& root = MakeCanvas("GameCenterManager", kPanelSortingOrder);
  SceneObject& panel = Fill(root.transform(), "InAppGameCenter");  // the manager's first child
  Backdrop(panel.transform(), "Shade").raycastTarget = true;
  Image& card =
      SlicedPicture(panel.transform(), "Card", sprites::Panel(), {{960, 1560}, {0, -20}}, colors::kWhite);
  card.raycastTarget = true;
  Transform& c = card.transform();
  Label(c, "Title", "More Games", {{700, 110}, {0, 690}}, PanelTitle(72));
  Button& close = IconButton(c, "CloseButton", Icon::Close, {{120, 120}, {400, 690}}, colors::kPink);

  Text& status = Label(c, "StatusText", "Loading...", {{800, 100}, {0, 0}}, OnPanel(52, colors::kInkSoft));

  SceneObject& content = Fill(c, "GameCenterObject");
  // The picture and text keep the list entries' margin inside the card's face.
  // The picture leaves room below it for the name, the description and the Get pill.
  const EntryLayout featured{{880, 560},
                             {830, 340},
                             {0, 85},
                             {{600, 60}, {-90, -122}},
                             {{600, 92}, {-90, -196}},
                             {{180, 100}, {320, -165}},
                             50,
                             34};
  InAppGameCenterListItem& hot = BuildEntry(&content.transform(), "HotRecommend", featured);
  hot.GetComponent<RectTransform>()->anchoredPosition = {0, -170};

  SceneObject& view = Rect(content.transform(), "ListView", {{880, 700}, {0, 40}, {0.5f, 0}, {0.5f, 0}});
  Image& viewBack = view.AddComponent<Image>();
  viewBack.color = {0, 0, 0, 0};  // catches drags across the gaps
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  SceneObject& list = CreateUIObject("ListContent", &view.transform());
  auto* listRect = list.GetComponent<RectTransform>();
  listRect->SetAnchors({0, 1}, {1, 1});
  listRect->pivot = {0.5f, 1};
  listRect->sizeDelta = {0, 0};
  list.AddComponent<ListStack>();
  scroll.content = listRect;
  content.SetActive(false);

  auto& center = panel.AddComponent<InAppGameCenter>();
  center.NewItemInstance = ListEntryTemplate();
  center.HotRecommend = &hot;
  center.ListContent = listRect;
  center.StatusText = &status;
  center.GameCenterObject = &content;
  center.listView = &scroll;
  panel.SetActive(false);

  auto& manager = root.AddComponent<GameCenterManager>();
  Ref<GameCenterManager> ref = &manager;
  close.AddListener([ref] {
    if (ref) ref->HindGameCenter();
  });
}

}  // namespace

void BuildPromotionPart(MainSceneContext& ctx) {
  Transform& canvas = ctx.canvas->transform();
  SceneObject& card = BuildVideoCard(canvas);
  SceneObject& bar = BuildButtonBar(canvas);
  BuildGameCenter();

  // Both belong to the home view and hide with it.
  Ref<SceneObject> cardRef = &card, barRef = &bar;
  ctx.links.push_back([cardRef, barRef](MainSceneContext& c) {
    StartPanel* home = c.shared.startPanel;
    if (!home) return;
    for (const Ref<SceneObject>& o : {cardRef, barRef})
      if (o) o->transform().SetParent(&home->transform(), false);
  });
}

}  // namespace ostrel
