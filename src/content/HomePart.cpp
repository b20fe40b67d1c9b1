#include "content/HomePart.h"

#include <string>

#include "content/CityPart.h"
#include "content/CitySprites.h"
#include "content/HomeDialogs.h"
#include "content/UiKit.h"
#include "content/WorldPin.h"
#include "home/ComingSoonMark.h"
#include "home/HomeBackKey.h"
#include "home/HomeHint.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Tween.h"
#include "promotion/GameCenterManager.h"

// Sections: [Camera views] [Home bars] [Mission card] [Marks over the districts] [Wiring]

namespace ostrel {
namespace {
using namespace kit;

// [Camera views] ------------------------------------------------------------------------------
// Vertical fields of view: the whole island from the home marker, one district from its marker
// with room for the street screen's bars.
constexpr float kHomeFieldOfView = 64;
constexpr float kDistrictFieldOfView[3] = {62, 62, 66};

void BindViews(StartPanel& home, const MainSceneContext& ctx) {
  home.startCameraInfo = {ctx.shared.homeView, kHomeFieldOfView};
  home.cameraInfoList.clear();
  for (int d = 1; d <= 3; ++d)
    home.cameraInfoList.push_back({ctx.shared.districtViews[d - 1], kDistrictFieldOfView[d - 1]});
  if (!home.startCameraInfo._pos) Log::Warn("HomePart: the city part published no \"HomeView\" marker");
}

// [Home bars] ---------------------------------------------------------------------------------
void BuildTopBar(Transform& screen, StartPanel& home) {
  SceneObject& top = Rect(screen, "TopUI", {{1080, 240}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  home.topUI = top.GetComponent<RectTransform>();
  Image& plate = SlicedPicture(top.transform(), "IslandName", sprites::Panel(),
                               {{640, 170}, {0, -30}, {0.5f, 1}, {0.5f, 1}}, {1, 1, 1, 0.94f});
  Picture(plate.transform(), "Flag", sprites::IconSprite(Icon::Home), {{72, 72}, {-230, 0}}, colors::kBlue);
  home.islandNameTxt =
      &Label(plate.transform(), "islandNameTxt", "Ostrel Island", {{460, 90}, {40, 0}}, PanelTitle(60));
  Button& settings = IconButton(top.transform(), "SettingButton", Icon::Settings,
                                {{150, 150}, {-100, -115}, {1, 1}}, colors::kBlue);
  OnClick(settings, home, [](StartPanel& h) { h.SettingPanelShow(); });
}

void BuildBottomBar(Transform& screen, StartPanel& home) {
  SceneObject& bottom = Rect(screen, "BottomUI", {{1080, 300}, {0, 0}, {0.5f, 0}, {0.5f, 0}});
  home.bottomUI = bottom.GetComponent<RectTransform>();
  // A pill with a play icon reads as a button, so it is one: it flies into the first open district.
  Image& hint = SlicedPicture(bottom.transform(), "Hint", sprites::Pill(), {{760, 120}, {0, 130}, {0.5f, 0}},
                              {0.1f, 0.14f, 0.3f, 0.6f});
  hint.raycastTarget = true;
  Picture(hint.transform(), "Icon", sprites::IconSprite(Icon::Play), {{60, 60}, {-300, 0}});
  Label(hint.transform(), "Caption", "Tap a district to build", {{600, 80}, {30, 0}}, Headline(48));
  HomeHint& pill = hint.gameObject().AddComponent<HomeHint>();
  pill.home = &home;
  Ref<HomeHint> ref = &pill;
  hint.gameObject().AddComponent<Button>().AddListener([ref] {
    if (ref) ref->OnClick();
  });
}

// [Mission card] ------------------------------------------------------------------------------
// The total population and the mission bar, shown on the home view and in the districts. The
// second bar is the fill's highlight, so both always show the same value.
void BuildMissionCard(Transform& canvas, StartPanel& home) {
  SceneObject& root = Fill(canvas, "CanvasMission");
  home.CanvasMission = &root;
  Image& card = SlicedPicture(root.transform(), "MissionCard", sprites::Panel(),
                              {{720, 150}, {0, -250}, {0.5f, 1}, {0.5f, 1}}, {1, 1, 1, 0.94f});
  Transform& t = card.transform();
  Picture(t, "Person", citysprites::Person(), {{64, 64}, {-290, 0}}, colors::kInkSoft);
  home.populationNumTxt =
      &Label(t, "populationNumTxt", "0", {{200, 80}, {-150, 0}},
             {56, colors::kInk, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleLeft, FontFace::Display});
  Slider& bar = Bar(t, "missionSlider", {{330, 52}, {120, 0}}, colors::kTrack, colors::kGold);
  bar.SetValue(0);
  home.missionSlider = &bar;
  Slider& shine = Bar(bar.transform(), "missionSlider2", {{318, 18}, {0, 8}}, glm::vec4(0), {1, 1, 1, 0.45f});
  shine.SetValue(0);
  home.missionSlider2 = &shine;
  Image& star = Picture(t, "Star", sprites::Star(), {{96, 96}, {300, 4}});
  Tweens::Scale(star.transform(), glm::vec3(1.1f), 0.8f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

// [Marks over the districts] ------------------------------------------------------------------
SceneObject& PinnedMark(Transform& marks, std::string name, int district, glm::vec2 size, glm::vec2 offset) {
  SceneObject& o = Rect(marks, std::move(name), {size});
  WorldPin& pin = o.AddComponent<WorldPin>();
  pin.worldPoint = DistrictCentre(district) + glm::vec3(0, 4, 0);
  pin.offset = offset;
  return o;
}

void BuildMarks(Transform& canvas, StartPanel& home) {
  SceneObject& marks = Fill(canvas, "HomeMarks");
  home.startPanel = &marks;
  for (int d = 1; d <= 3; ++d) {
    SceneObject& lock = PinnedMark(marks.transform(), "Lock" + std::to_string(d), d, {200, 200}, {0, 0});
    Image& disc =
        Picture(lock.transform(), "Disc", sprites::Disc(), {{150, 150}, {0, 20}}, {0.16f, 0.2f, 0.36f, 0.9f});
    Picture(disc.transform(), "Icon", sprites::IconSprite(Icon::Lock), {{80, 80}, {0, 4}});
    Image& tag =
        SlicedPicture(lock.transform(), "Tag", sprites::Pill(), {{170, 56}, {0, -70}}, colors::kPink);
    Label(tag.transform(), "Caption", "Locked", {{160, 50}, {0, 0}}, Headline(34));
    home.locks.push_back(&lock);
  }
  // The districts past the home view's three have no lock: a sign says they come later.
  for (int d = 4; d <= 5; ++d) {
    SceneObject& mark = PinnedMark(marks.transform(), "ComingSoon" + std::to_string(d), d, {300, 90}, {0, 0});
    Image& sign =
        SlicedPicture(mark.transform(), "Sign", sprites::Pill(), {{290, 72}}, {0.16f, 0.2f, 0.36f, 0.82f});
    sign.raycastTarget = false;  // only a sign: taps go on to the island
    Label(sign.transform(), "Caption", "Coming soon", {{270, 60}}, Headline(36)).raycastTarget = false;
    auto& soon = mark.AddComponent<ComingSoonMark>();
    soon.district = d;
    soon.sign = &sign.gameObject();
  }
  // The fingertip (the sprite's top) rests on district 1.
  SceneObject& finger = PinnedMark(marks.transform(), "Finger", 1, {130, 160}, {20, -90});
  Picture(finger.transform(), "Hand", citysprites::Finger(), {{130, 160}});
  Tweens::Scale(finger.transform(), glm::vec3(0.86f), 0.45f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
  finger.SetActive(false);
  home.Finger = &finger;
}

}  // namespace

void BuildHomePart(MainSceneContext& ctx) {
  Transform& canvas = ctx.canvas->transform();
  SceneObject& screen = Fill(canvas, "StartPanel");
  StartPanel& home = screen.AddComponent<StartPanel>();
  BuildTopBar(screen.transform(), home);
  BuildBottomBar(screen.transform(), home);
  BuildMissionCard(canvas, home);
  BuildMarks(canvas, home);
  SceneObject& dialogs = kit::MakeCanvas("HomeDialogs", 10);
  BuildHomeDialogs(dialogs.transform(), home);
  HomeBackKey& key = dialogs.AddComponent<HomeBackKey>();
  for (const char* path : {"EmptyDataPanel/Body/Cancel", "MissionPanel/Body/Great", "SettingPanel/Body/Close",
                           "HomeDialogTip/bg02/OK"})
    if (Transform* t = dialogs.transform().Find(path))
      key.buttons.push_back(t->gameObject().GetComponent<Button>());
  // The recommendation panel draws above the home dialogs; its manager keeps the first copy.
  key.aboveAll = [] {
    auto* manager = GameCenter::GameCenter::GameCenterManager::Instance.get();
    Transform* close = manager ? manager->transform().Find("InAppGameCenter/Card/CloseButton") : nullptr;
    return close ? close->gameObject().GetComponent<Button>() : nullptr;
  };
  ctx.shared.startPanel = &home;

  Ref<StartPanel> ref = &home;
  Ref<HomeBackKey> keyRef = &key;
  ctx.links.push_back([ref, keyRef](MainSceneContext& c) {
    if (!ref) return;
    StartPanel& h = *ref;
    if (c.mainCamera) h.setCamera = c.mainCamera->GetComponent<Camera>();
    BindViews(h, c);
    h.streetPanel = c.shared.streetPanel;
    if (c.shared.streetTop) h.StreetTop = c.shared.streetTop;
    if (c.shared.streetPlay) h.StreetPlay = c.shared.streetPlay;
    if (Button* button = c.shared.backToHome) {
      OnClick(*button, h, [](StartPanel& s) { s.OnBackMainButtonClick(); });
      if (keyRef) keyRef->buttons.push_back(button);
    }
    // Under every other screen of the canvas: the build screen and the stacking game draw on top.
    int index = 0;
    for (SceneObject* o : {h.startPanel.get(), &h.gameObject(), h.CanvasMission.get()})
      if (o) o->transform().SetSiblingIndex(index++);
  });
}

}  // namespace ostrel
