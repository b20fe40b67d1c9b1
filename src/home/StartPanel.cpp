/*
 * Runs the home view, the camera flights into a district and back, and the mission displays. A tap
 * is traced to a district tag and starts SetInfo, which blocks further taps through isClickButton,
 * swaps the home bars for the street bars and switches this object off on arrival.
 * OnBackMainButtonClick undoes that and frees the taps once the camera is home. Separately,
 * SliderLoop animates the mission bars and asks UIManager for the panel when a mission is
 * complete; MissionPanelShow blocks taps and MissionPanelHide frees them.
 */
#include "home/StartPanel.h"

#include <cmath>

#include "ads/ADManager.h"
#include "analytics/ClickManager.h"
#include "analytics/QuillfinSDK.h"
#include "city/AreaManager.h"
#include "city/DialogTip.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "data/Global.h"
#include "home/AudioManager.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "promotion/PlayerController.h"

using namespace ostrel;

namespace {

constexpr float kBarSlide = 0.5f;
constexpr float kTopOut = 400, kBottomOut = -500;
constexpr float kStreetTopOut = 400, kStreetPlayOut = -1000;
constexpr int kMissionBarTween = 1001;
constexpr const char* kAreaTags[3] = {"Area01", "Area02", "Area03"};

using VideoCard = GameCenter::Video::PlayerController;

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(name);
}

// Also sets x to 0, so a bar moved by these slides must be anchored where 0 is its resting place.
void SetY(RectTransform& rt, float y, bool wholeUnits) {
  rt.anchoredPosition = {0, wholeUnits ? std::round(y) : y};
}

// A bar slide from where the bar stands when the slide starts (after its delay).
void SlideFromCurrent(RectTransform* rt, float to, float delay) {
  if (!rt) return;
  // Ends a slide still running on this bar; otherwise two tweens would write its y in turn.
  Tweens::Kill(rt->liveness());
  // The callbacks hold a Ref and test it, since the bar may be destroyed while the slide still
  // runs.
  Ref<RectTransform> r = rt;
  Tweens::Float(
      rt->liveness(), [r] { return r ? r->anchoredPosition.y : 0.0f; },
      [r](float y) {
        if (r) SetY(*r, y, false);
      },
      to, kBarSlide)
      .SetDelay(delay);
}

// A street bar slide between its two fixed places, in whole units.
void SlideBetween(RectTransform* rt, float from, float to, float delay) {
  if (!rt) return;
  Tweens::Kill(rt->liveness());
  Ref<RectTransform> r = rt;
  Tweens::Value(
      from, to, kBarSlide,
      [r](float y) {
        if (r) SetY(*r, y, true);
      },
      rt->liveness())
      .SetDelay(delay);
}

}  // namespace

// [Home view and flights] ----------------------------------------------------------------------

void StartPanel::OnCreate() {
  QuillfinSDK::Init();
  if (setCamera && startCameraInfo._pos) {
    Transform& cam = setCamera->transform();
    cam.SetPosition(startCameraInfo._pos->transform().position());
    cam.SetEulerAngles(startCameraInfo._pos->transform().eulerAngles());
    setCamera->fieldOfView = startCameraInfo._fieldOfView;
  }
  // Before the music: a stored "sound off" must keep it silent.
  InitPlayerSetInfo();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(std::string(HomeMusic));
  // A finished mission's name and text first show in play.
  for (Text* t : {describeTxt01.get(), describeTxt02.get()})
    if (t) t->Reserve(kLongestTableText);
}

void StartPanel::OnStart() {
  Global& g = Global::Instance();
  // A missing key reads as 0, so the first start counts as 1 and is the one that gets the finger
  // and the first dialog line.
  g.GameCount = Settings::GetInt(GameCountKey, 0) + 1;
  if (g.GameCount == 1) {
    if (Finger) Finger->SetActive(true);
    if (mDialogTip && !g.dialogList.empty()) mDialogTip->SetContent(g.dialogList[0]);
  } else if (Finger) {
    Finger->SetActive(false);
  }
  Settings::SetInt(GameCountKey, g.GameCount);

  if (streetPanel) streetPanel->SetActive(false);
  // Parks the street bars where SetInfo's slides begin, so they come in from outside without a
  // jump.
  if (StreetTop) StreetTop->anchoredPosition.y = kStreetTopOut;
  if (StreetPlay) StreetPlay->anchoredPosition.y = kStreetPlayOut;
  // The video card runs with the home view: SetInfo stops it and the way back starts it again.
  if (VideoCard::Instance) VideoCard::Instance->Play();
  if (ADManager* ads = ADManager::Instance()) ads->PreloadAD();
}

void StartPanel::OnUpdate() {
  // Comes before the early returns, so the timer advances on frames without a tap and while taps
  // are blocked.
  setTimer.UpdateTimer(Time::deltaTime());
  if (!Input::GetMouseButtonDown(0) || isClickButton || !setCamera) return;
  // A press on a button or a dialog is not a tap on the island behind it.
  if (UI::IsPointerOverUI()) return;
  RaycastHit hit;
  if (!Physics::Raycast(setCamera->ScreenPointToRay(Input::mousePosition()), hit)) return;
  SceneObject* target = hit.gameObject();
  if (!target) return;
  // The tag's index is the 0-based id that also indexes locks and cameraInfoList: "Area02" gives
  // id 1.
  for (int id = 0; id < 3; ++id)
    if (target->CompareTag(kAreaTags[id])) {
      StartRoutine(*this, SetInfo(id));
      return;
    }
}

// Makes its checks before it changes anything, so a locked district or one without a camera view
// leaves the home view as it was and taps still free. For id 1 it uses cameraInfoList[1] and
// reports street 2, as street ids count from 1.
Routine StartPanel::SetInfo(int id) {
  if (id >= 0 && id < std::ssize(locks) && locks[id] && locks[id]->activeSelf()) co_return;
  if (id < 0 || id >= std::ssize(cameraInfoList) || !cameraInfoList[id]._pos) {
    Log::Warn("StartPanel: no camera view for district " + std::to_string(id + 1));
    co_return;
  }
  if (VideoCard::Instance) VideoCard::Instance->StopPlay();
  if (Finger) Finger->SetActive(false);
  PlaySound("city_view_zoom");
  AreaManager* area = AreaManager::Instance();
  if (area) area->SetCurStreetId(id + 1);
  ClickManager::ClickRecordString("1003 UI District", std::to_string(id + 1));
  // Set ahead of the wait: OnUpdate and HomeHint ignore taps while it is on, so none can start a
  // second flight during the 0.2 seconds.
  isClickButton = true;

  co_await WaitSeconds(0.2f);

  const CameraInfo& view = cameraInfoList[id];
  FlyCamera(view);
  // The home bars leave at once and the street bars wait kBarSlide, so one pair is out before the
  // other enters: 0.5 seconds each, 1 second together.
  SlideFromCurrent(topUI.get(), kTopOut, 0);
  SlideFromCurrent(bottomUI.get(), kBottomOut, 0);
  if (streetPanel) streetPanel->SetActive(true);
  SlideBetween(StreetTop.get(), kStreetTopOut, 0, kBarSlide);
  SlideBetween(StreetPlay.get(), kStreetPlayOut, 0, kBarSlide);

  if (ADManager* ads = ADManager::Instance()) ads->PreloadAD();
  UIManager* ui = UIManager::Instance();
  if (ui) ui->FirstSelectType();
  if (area) area->ScaleStreetEffectsByIndex(id, false);

  Ref<StartPanel> self = this;
  const auto arrived = [self, id] {
    if (!self) return;
    // Set only on arrival, which keeps the back button without effect until the flight is over.
    self->isBack = true;
    self->gameObject().SetActive(false);
    if (self->startPanel) self->startPanel->SetActive(false);
    if (UIManager* u = UIManager::Instance()) {
      u->CheckDialog();
      u->CanBuildEff(u->SelectType);
    }
    if (AreaManager* a = AreaManager::Instance()) a->ShowStreetEffectsByIndex(id, false);
  };
  // The field-of-view tween serves as the flight's clock, as it gets the same _moveTime as the
  // move and the turn. Without a camera there is no tween to wait for, so the arrival steps run at
  // once.
  if (Tweener* fov = TweenFieldOfView(view._fieldOfView))
    fov->OnComplete(arrived);
  else
    arrived();
}

void StartPanel::OnBackMainButtonClick() {
  if (!isBack) return;
  // Cleared right away, so a second press during the flight home does nothing.
  isBack = false;
  gameObject().SetActive(true);
  if (UIManager* ui = UIManager::Instance()) ui->ShowTxtAreaPop(false);
  if (startPanel) startPanel->SetActive(true);

  FlyCamera(startCameraInfo);
  // The mirror of the way in: here the home bars wait while the street bars leave.
  SlideFromCurrent(topUI.get(), 0, kBarSlide);
  SlideFromCurrent(bottomUI.get(), 0, kBarSlide);
  SlideBetween(StreetTop.get(), 0, kStreetTopOut, 0);
  SlideBetween(StreetPlay.get(), 0, kStreetPlayOut, 0);

  PlaySound("city_view_zoom");
  if (AreaManager* area = AreaManager::Instance()) {
    // The street id counts from 1 and the effects from 0, so street 2 is index 1.
    const int d = area->CurStreetId() - 1;
    area->ShowStreetEffectsByIndex(d, true);
    area->ScaleStreetEffectsByIndex(d, true);
  }

  Ref<StartPanel> self = this;
  const auto home = [self] {
    if (!self) return;
    ClickManager::Click("1001 UI Home Show");
    // Taps come back only now, with the camera home, so a tap cannot send it off again halfway.
    self->isClickButton = false;
    if (self->streetPanel) self->streetPanel->SetActive(false);
    if (VideoCard::Instance) VideoCard::Instance->Play();
  };
  if (Tweener* fov = TweenFieldOfView(startCameraInfo._fieldOfView))
    fov->OnComplete(home);
  else
    home();
}

// Reads the marker's position and rotation once, at the start; a marker moved during the flight is
// not followed.
void StartPanel::FlyCamera(const CameraInfo& view) {
  if (!setCamera || !view._pos) return;
  Transform& cam = setCamera->transform();
  const Transform& marker = view._pos->transform();
  Tweens::Move(cam, marker.position(), _moveTime);
  Tweens::Rotate(cam, marker.rotation(), _moveTime);
}

// Starts from the field of view the camera has at that time. Returns null when there is no camera,
// and the caller must then run its closing step itself.
Tweener* StartPanel::TweenFieldOfView(float to) {
  if (!setCamera) return nullptr;
  Ref<Camera> cam = setCamera;
  return &Tweens::Float(
      cam->liveness(), [cam] { return cam ? cam->fieldOfView : 0.0f; },
      [cam](float v) {
        if (cam) cam->fieldOfView = v;
      },
      to, _moveTime);
}

// [Displays driven by the build screen] --------------------------------------------------------

void StartPanel::SetPopulationNum(int value) {
  populationNum = value;
  if (populationNumTxt) populationNumTxt->SetText(std::to_string(value));
}

void StartPanel::SliderLoop(float value) {
  // Compares with what the bar shows, not with the last target. After a run to 1 the bar has
  // wrapped to 0, so a following 0.2 animates from 0 to 0.2.
  if (value == sliderValue) return;
  Tweens::KillId(kMissionBarTween);
  // A completed mission has blocked the island for its panel: the panel stays owed when a newer
  // value (the next tower of a city being loaded) replaces the animation that would open it.
  if (value >= 1) _missionPanelOwed = true;
  // Starts from the slider's present value, so a run cut short goes on from where the bar stands.
  const float from = missionSlider ? missionSlider->value() : sliderValue;
  Ref<StartPanel> self = this;
  Tweens::Value(
      from, value, 1.0f,
      [self](float v) {
        if (!self) return;
        // The bars wrap to empty when a mission completes.
        const float shown = std::fmod(v * 100.0f, 100.0f) / 100.0f;
        // Values past 1 show the remainder: 1.25 becomes 125, then 25, then 0.25, and exactly 1
        // becomes 0.
        if (self->missionSlider) self->missionSlider->SetValue(shown);
        if (self->missionSlider2) self->missionSlider2->SetValue(shown);
        self->sliderValue = self->missionSlider ? self->missionSlider->value() : shown;
      },
      liveness())
      .SetId(kMissionBarTween)
      .OnComplete([self] {
        if (!self || !self->_missionPanelOwed) return;
        // Cleared before the call, so one completed mission opens one panel, and a SliderLoop call
        // made from inside it can owe the next.
        self->_missionPanelOwed = false;
        if (auto* ui = UIManager::Instance()) ui->OpenMissionPanel();
      });
}

// Fills the panel and blocks taps on the island but does not open it; MissionPanelOpen does. Each
// use must end in MissionPanelHide, which lifts the block. One of the two images is shown and the
// other hidden, because the same panel serves both kinds of mission.
void StartPanel::MissionPanelShow(const std::string& str01, const std::string& str02,
                                  std::shared_ptr<Sprite> _sprite, bool unlockStreet) {
  isClickButton = true;
  if (describeTxt01) describeTxt01->SetText(str01);
  if (describeTxt02) describeTxt02->SetText(str02);
  Image* shown = unlockStreet ? missionStreetImage.get() : missionImage.get();
  Image* hidden = unlockStreet ? missionImage.get() : missionStreetImage.get();
  if (shown) {
    shown->gameObject().SetActive(true);
    shown->sprite = std::move(_sprite);
  }
  if (hidden) hidden->gameObject().SetActive(false);
}

void StartPanel::MissionPanelOpen() {
  if (!missionPanel) return;
  missionPanel->SetActive(true);
  OpenDialog(missionPanel->GetComponent<Image>(), missionPanel.get());
}

void StartPanel::MissionPanelHide() {
  // Lifted before CheckMission: if that leads to another MissionPanelShow, clearing the flag
  // afterwards would undo the new block.
  isClickButton = false;
  if (missionPanel) missionPanel->SetActive(false);
  if (auto* res = ResManager::Instance()) res->CheckMission();
  if (auto* ui = UIManager::Instance()) ui->CheckTypeSprite();
}

// True means locked. SetInfo, HomeHint and LockedDistrictNote read these marks' active state, so
// this call decides which districts a tap can enter.
void StartPanel::RefreshStreetLock(bool street1, bool street2, bool street3) {
  const bool flags[3] = {street1, street2, street3};
  for (size_t i = 0; i < 3 && i < locks.size(); ++i)
    if (locks[i]) locks[i]->SetActive(flags[i]);
}

void StartPanel::ShowCanvasMission(bool _show) {
  if (CanvasMission) CanvasMission->SetActive(_show);
}

void StartPanel::OpenDialog(Image* background, SceneObject* body) {
  if (background) {
    // The old tween goes first, or it would write over the starting colour when a dialog is opened
    // again quickly. The backdrop then fades from clear to half black.
    Tweens::Kill(background->liveness());
    background->color = {0, 0, 0, 0};
    background->TweenColor({0, 0, 0, 0.5f}, 1.0f);
  }
  if (body) {
    Transform& t = body->transform();
    Tweens::Kill(t);
    // Grows from nothing to full size; OutBack overshoots a little before it settles at 1.
    t.SetLocalScale(glm::vec3(0));
    Tweens::Scale(t, glm::vec3(1), 0.3f).SetEase(Ease::OutBack);
  }
}

// [Dump] ---------------------------------------------------------------------------------------

namespace {
Json Paths(const StartPanel::Objects& objects) {
  Json list = Json::MakeArray();
  // A missing object is written as null rather than skipped, so a position in the list still
  // matches its district.
  for (const auto& o : objects) list.Push(o ? Json(o->Path()) : Json(nullptr));
  return list;
}
}  // namespace

void StartPanel::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, isSound, isPrAD, isVibrate, setCamera, _moveTime);
  const auto view = [](FieldWriter& w, const CameraInfo& info) {
    w.Field("_pos", info._pos);
    w.Field("_fieldOfView", info._fieldOfView);
  };
  out.Record("startCameraInfo", [&](FieldWriter& w) { view(w, startCameraInfo); });
  out.List("cameraInfoList", cameraInfoList, view);
  OSTREL_FIELDS(out, streetPanel, populationNum, sliderValue, isClickButton, isBack, startPanel, gdprPanelObj,
                missionPanel, settingPanel);
  out.Record("setTimer", [&](FieldWriter& w) {
    w.Field("_timer", setTimer._timer);
    w.Field("_isStartTimer", setTimer._isStartTimer);
  });
  OSTREL_FIELDS(out, _emptyDataPanel);
  out.Field("locks", Paths(locks));
  OSTREL_FIELDS(out, CanvasMission, Finger);
}
