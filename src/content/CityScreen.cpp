/*
 * Creates the widgets of the city's build screen and wires them to one UIManager, which sits on
 * the screen's root object. The Build helpers below either store pointers to what they make in
 * that UIManager's fields or return an object for BuildCityScreen to store. Presses travel the
 * other way: a button's listener calls a method of the UIManager or of the dialog. Parts that are
 * not wanted at first, such as tips, hint hands, popup, dialog and clouds, are created complete
 * and then switched off. At the end a few of the objects are published in ctx.shared for the rest
 * of the scene.
 */
#include "content/CityScreen.h"

#include "content/CitySprites.h"
#include "content/CloudCover.h"
#include "content/UiKit.h"
#include "data/Global.h"
#include "platform/Tween.h"

namespace ostrel {

namespace {

using kit::Place;
namespace colors = kit::colors;

// The player-facing colours of tower types 1 to 4: red, blue, green, yellow.
constexpr glm::vec4 kTypeColors[4] = {
    {0.95f, 0.4f, 0.36f, 1}, {0.33f, 0.6f, 0.98f, 1}, {0.4f, 0.82f, 0.46f, 1}, {1.0f, 0.8f, 0.28f, 1}};

// The listener keeps a Ref instead of the reference it was given and tests it at each press, so a
// press that comes after the UIManager is gone does nothing.
template <class Fn>
void OnClick(Button& button, UIManager& ui, Fn fn) {
  Ref<UIManager> target = &ui;
  button.AddListener([target, fn] {
    if (target) fn(*target);
  });
}

// A finger that keeps nudging towards what it points at.
SceneObject& HintFinger(Transform& parent, std::string name, const Place& place, float turn = 0) {
  Image& finger = kit::Picture(parent, std::move(name), citysprites::Finger(), place);
  SceneObject& o = finger.gameObject();
  o.transform().SetLocalEulerAngles({0, 0, turn});
  SceneObject& hand = o;
  // The scale swings between its starting value and 0.86 without end, 0.45 s each way, so a full
  // nudge takes 0.9 s.
  Tweens::Scale(hand.transform(), glm::vec3(0.86f), 0.45f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
  o.SetActive(false);
  return o;
}

// Must run before the end of BuildCityScreen, which reads UITop and BtnBackMain to publish them.
// The back button gets no listener here, unlike the buttons wired through OnClick.
void BuildTopBar(UIManager& ui, Transform& screen) {
  SceneObject& top = kit::Rect(screen, "StreetTop", {{1080, 240}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  ui.UITop = &top;
  Image& bar = kit::SlicedPicture(top.transform(), "Bar", sprites::Panel(),
                                  {{760, 190}, {40, -20}, {0.5f, 1}, {0.5f, 1}}, {1, 1, 1, 0.92f});
  // The bar stays out of the placement fade (OtherAlphaImg): the district name must stay readable
  // while a tower is in hand.
  Text& name = kit::Label(bar.transform(), "IsLandName", "", {{640, 80}, {0, 40}}, kit::OnPanel(56));
  ui.IsLandName = &name;
  kit::Picture(bar.transform(), "Person", citysprites::Person(), {{56, 56}, {-120, -34}}, colors::kInkSoft);
  Text& pop = kit::Label(bar.transform(), "txtPopulation", "0", {{300, 70}, {40, -34}},
                         kit::OnPanel(50, colors::kInkSoft));
  ui.txtPopulation = &pop;
  Button& back = kit::IconButton(top.transform(), "BtnBackMain", Icon::Back,
                                 {{150, 150}, {100, -115}, {0, 1}}, colors::kBlue);
  ui.BtnBackMain = &back;
}

void BuildTypeButtons(UIManager& ui, Transform& play) {
  for (int b = 0; b < 4; ++b) {
    const int type = b + 1;
    // The x offsets come to -345, -115, 115 and 345, so the four cards lie evenly about the
    // centre; at 210 wide they leave gaps of 20.
    SceneObject& holder =
        kit::Rect(play, "Type" + std::to_string(type), {{210, 230}, {-345 + b * 230.0f, 330}, {0.5f, 0}});
    Image& glow = kit::Picture(holder.transform(), "TypeEffect", sprites::Glow(), {{380, 380}, {0, 0}},
                               glm::vec4(glm::vec3(kTypeColors[b]), 0.9f));
    glow.gameObject().SetActive(false);
    // TypeEffect, TypeImages and TipTypeBuild each grow by one entry per pass, so index type - 1
    // means the same button in all three. Keep the pushes in step.
    ui.TypeEffect.push_back(&glow.gameObject());
    Image& picture =
        kit::Picture(holder.transform(), "Button", citysprites::TypeButton(type, 0, false), {{200, 220}});
    picture.raycastTarget = true;
    Button& button = picture.gameObject().AddComponent<Button>();
    ui.TypeImages.push_back(&picture);
    // UIManager has a separate click method per type, so the type is settled here and the lambdas
    // capture nothing. The default case can only be type 4.
    switch (type) {
      case 1:
        OnClick(button, ui, [](UIManager& u) { u.Type1BtnClick(); });
        break;
      case 2:
        OnClick(button, ui, [](UIManager& u) { u.Type2BtnClick(); });
        break;
      case 3:
        OnClick(button, ui, [](UIManager& u) { u.Type3BtnClick(); });
        break;
      default:
        OnClick(button, ui, [](UIManager& u) { u.Type4BtnClick(); });
        break;
    }
    // The tip over the selected button: floors of the current level and the growth since the first.
    Image& tipFace =
        kit::SlicedPicture(holder.transform(), "Tip", sprites::Pill(), {{170, 64}, {0, 150}}, colors::kInk);
    TipBuild& tip = tipFace.gameObject().AddComponent<TipBuild>();
    kit::Picture(tipFace.transform(), "Floors", sprites::FloorIcon(1), {{48, 32}, {-44, 0}});
    tip.towerNum = &kit::Label(tipFace.transform(), "towerNum", "", {{70, 56}, {12, 0}}, kit::Headline(40));
    Image& add =
        kit::SlicedPicture(tipFace.transform(), "Add", sprites::Pill(), {{84, 48}, {98, 26}}, colors::kGreen);
    tip.addNum = &kit::Label(add.transform(), "addNum", "", {{84, 48}, {0, 0}}, kit::Headline(32));
    // The growth badge is a child of the tip, so it shows only when both are active; each has its
    // own switch.
    add.gameObject().SetActive(false);
    tipFace.gameObject().SetActive(false);
    ui.TipTypeBuild.push_back(&tip);
  }
  // Go by the type number, not by the colour in the list names: type 2 is blue in kTypeColors but
  // fills the Yellow lists, and type 4 is yellow there but fills the Blue lists.
  for (int type = 1; type <= 4; ++type) {
    auto& normal = type == 1   ? ui.TypeSpriteNormalRed
                   : type == 2 ? ui.TypeSpriteNormalYellow
                   : type == 3 ? ui.TypeSpriteNormalGreen
                               : ui.TypeSpriteNormalBlue;
    auto& outline = type == 1   ? ui.TypeSpriteOutlineRed
                    : type == 2 ? ui.TypeSpriteOutlineYellow
                    : type == 3 ? ui.TypeSpriteOutlineGreen
                                : ui.TypeSpriteOutlineBlue;
    // Both lists grow together, so the same v picks the plain and the outlined picture of one
    // variant.
    for (int v = 0; v < 4; ++v) {
      normal.push_back(citysprites::TypeButton(type, v, false));
      outline.push_back(citysprites::TypeButton(type, v, true));
    }
    // The current sprites start at variant 0, the same picture the buttons were created with. This
    // has to follow the loop above, which fills the lists.
    ui.CurTypeSpriteNormal.push_back(normal[0]);
    ui.CurTypeSpriteOutline.push_back(outline[0]);
  }
}

void BuildPopup(UIManager& ui, Transform& screen) {
  Image& face =
      kit::SlicedPicture(screen, "AreaPop", sprites::Panel(), {{300, 190}, {0, 0}, {0, 0}, {0.5f, 0}});
  // Lets touches pass through the card to whatever lies under it.
  face.raycastTarget = false;
  // The card is anchored to the screen's lower left corner with its pivot at its bottom middle, so
  // a position set here is measured from that corner and the card stands on the point.
  ui.areaPopPos = face.GetComponent<RectTransform>();
  kit::Picture(face.transform(), "Person", citysprites::Person(), {{52, 52}, {-92, 32}}, colors::kInkSoft);
  ui.txtAreaPop = &kit::Label(face.transform(), "txtAreaPop", "", {{200, 76}, {30, 32}}, kit::OnPanel(60));
  for (int s = 0; s < 3; ++s) {
    Image& star = kit::Picture(face.transform(), "Star" + std::to_string(s), sprites::StarSlot(),
                               {{64, 64}, {(s - 1) * 70.0f, -40}});
    ui.starImageList.push_back(&star);
  }
  // Index 0 is the empty slot, which the three stars start with, and index 1 the filled star.
  ui.starBGImage = {sprites::StarSlot(), sprites::Star()};
  face.gameObject().SetActive(false);
}

DialogTip& BuildBubble(Transform& screen) {
  SceneObject& root = kit::Fill(screen, "DialogTip");
  DialogTip& tip = root.AddComponent<DialogTip>();
  tip.bg01 = &kit::Backdrop(root.transform(), "bg01");
  Image& body =
      kit::SlicedPicture(root.transform(), "bg02", sprites::Panel(), {{900, 520}, {0, 180}}, colors::kCream);
  tip.bg02 = body.GetComponent<RectTransform>();
  // Tall enough for five lines of guide text above the OK button with room between them.
  kit::Picture(body.transform(), "Guide", citysprites::TypeBadge(1), {{120, 120}, {-360, 180}});
  // The label spans y from -85 to 205 and the OK button from -240 to -130, which leaves 45 between
  // them; check both when changing either size.
  tip.content = &kit::Label(body.transform(), "content", "", {{680, 290}, {70, 60}}, kit::OnPanel(42));
  tip.content->Reserve(kLongestTableText);
  tip.content->wrap = true;
  Button& ok = kit::TextButton(body.transform(), "OK", "OK", {{260, 110}, {0, -185}}, colors::kGreen, 50);
  // The same guard as in OnClick, written out because that helper only takes a UIManager.
  Ref<DialogTip> self = &tip;
  ok.AddListener([self] {
    if (self) self->OnBtnOk();
  });
  root.SetActive(false);
  return tip;
}

SceneObject& BuildClouds(Transform& canvas, std::string name) {
  SceneObject& root = kit::Fill(canvas, std::move(name));
  CloudCover& cover = root.AddComponent<CloudCover>();
  cover.thin = 0.4f;  // hidden 0.5 s after it comes on
  // Each cloud is 1100 square, wider than the 1080 of the bars, and the centres run from -700 to
  // 600 in height, so together they reach from -1250 to 1150.
  const glm::vec2 spots[] = {{-300, 600},  {250, 500},  {-150, 0}, {320, -200},
                             {-280, -650}, {200, -700}, {0, 300}};
  for (size_t i = 0; i < std::size(spots); ++i) {
    Image& cloud = kit::Picture(root.transform(), "Cloud" + std::to_string(i), citysprites::Cloud(),
                                {{1100, 1100}, spots[i]});
    cover.clouds.push_back(&cloud);
  }
  root.SetActive(false);
  return root;
}

}  // namespace

// Needs ctx.canvas to be set, as it is used unchecked. The returned UIManager is owned by the
// screen object; the caller links it to the rest of the scene.
UIManager& BuildCityScreen(MainSceneContext& ctx) {
  Transform& canvas = ctx.canvas->transform();
  SceneObject& screen = kit::Fill(canvas, "BuildScreen");
  UIManager& ui = screen.AddComponent<UIManager>();
  BuildTopBar(ui, screen.transform());

  // Holds two full-size sets of controls, UIPlay and UIPlace, of which only UIPlay starts active.
  SceneObject& bottom =
      kit::Rect(screen.transform(), "StreetPlay", {{1080, 620}, {0, 0}, {0.5f, 0}, {0.5f, 0}});
  SceneObject& play = kit::Fill(bottom.transform(), "UIPlay");
  ui.UIPlay = &play;
  BuildTypeButtons(ui, play.transform());
  Button& start = kit::TextButton(play.transform(), "StartGame", "Build", Icon::Play,
                                  {{520, 150}, {0, 120}, {0.5f, 0}}, colors::kOrange, 64);
  OnClick(start, ui, [](UIManager& u) { u.StartGameBtnClick(); });
  // Beside the button, not below it: the screen edge would cut the hand off there.
  ui.FingerGo = &HintFinger(play.transform(), "FingerGo", {{110, 140}, {330, 95}, {0.5f, 0}}, 25);
  // The hand is placed on the card it points at; its fingertip is its pivot, at the card's right
  // edge, so that the hand stands beside the card instead of covering it.
  ui.FingerType =
      &HintFinger(play.transform(), "FingerType", {{110, 140}, {-345, 200}, {0.5f, 0}, {-0.77f, 1}});

  SceneObject& place = kit::Fill(bottom.transform(), "UIPlace");
  ui.UIPlace = &place;
  Button& placeIt = kit::TextButton(place.transform(), "BtnPlaceIt", "Place", Icon::Check,
                                    {{460, 150}, {90, 140}, {0.5f, 0}}, colors::kGreen, 64);
  OnClick(placeIt, ui, [](UIManager& u) { u.BtnPlaceIt(); });
  Button& discard = kit::IconButton(place.transform(), "BtnDelete", Icon::Close,
                                    {{150, 150}, {-260, 140}, {0.5f, 0}}, colors::kPink);
  OnClick(discard, ui, [](UIManager& u) { u.BtnDelete(); });
  ui.Finger = &HintFinger(place.transform(), "Finger", {{110, 140}, {385, 105}, {0.5f, 0}}, 25);
  place.SetActive(false);

  BuildPopup(ui, screen.transform());
  ui.FingerFloor = &HintFinger(screen.transform(), "FingerFloor", {{110, 140}, {0, 0}, {0, 0}, {0.5f, 1}});
  ui.mDialogTip = &BuildBubble(screen.transform());
  // The clouds hang from the canvas, not from the screen, so switching the screen off does not
  // hide them.
  ui.YunEffect01 = &BuildClouds(canvas, "YunEffect01");
  ui.YunEffect02 = &BuildClouds(canvas, "YunEffect02");

  ctx.shared.streetPanel = &screen;
  ctx.shared.streetTop = ui.UITop ? ui.UITop->GetComponent<RectTransform>() : nullptr;
  // This is the common parent of UIPlay and UIPlace, so moving it carries both sets along.
  ctx.shared.streetPlay = bottom.GetComponent<RectTransform>();
  ctx.shared.backToHome = ui.BtnBackMain.get();
  return ui;
}

}  // namespace ostrel
