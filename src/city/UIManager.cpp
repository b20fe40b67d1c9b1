/*
 * Runs the controls for choosing, building and placing a tower, and the displays around them. A
 * type button searches for cells, sets curBuildData and leaves a finish action in Global;
 * ChangeToBuild hides the city and shows the playing scene, and ShowQ_Scene brings the city back.
 * SetBuildPosition then hangs the finished tower over a cell and swaps in the placing controls,
 * which BtnPlaceIt or BtnDelete closes again. CanBuildList is read at several of these steps and
 * has to stay filled from the search to the return. Settings flags retire the first-time hints
 * once they have been followed.
 */
#include "city/UIManager.h"

#include <string>

#include "analytics/ClickManager.h"
#include "city/AreaManager.h"
#include "city/BuildDataMgr.h"
#include "city/PopupLift.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "data/Global.h"
#include "flow/Z_GameManager.h"
#include "home/AudioManager.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Settings.h"
#include "platform/Tween.h"

using namespace ostrel;

Ref<UIManager> UIManager::_instance;

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void PlaySound(std::string_view name) {
  if (auto* audio = AudioManager::Instance()) audio->PlaySound(name);
}

// Places a UI element at a screen pixel, measured from its parent's bottom-left.
void PlaceAtScreen(RectTransform& rect, glm::vec2 pixel) {
  RectTransform* parent = rect.parentRect();
  if (!parent) return;
  RectTransform::Rect screen = parent->screenRect();
  glm::vec2 size = parent->rect().size();
  // Pixels per canvas unit: a parent 1080 pixels wide and 540 units wide gives 2, so 200 pixels
  // from its left edge become 100 units. The lower bounds avoid a division by zero.
  glm::vec2 scale = screen.size() / glm::max(size, glm::vec2(1e-4f));
  rect.SetAnchors({0, 0}, {0, 0});
  rect.anchoredPosition = (pixel - screen.min) / glm::max(scale, glm::vec2(1e-4f));
}

void PlaceAtScreen(const Ref<SceneObject>& object, glm::vec2 pixel) {
  if (!object) return;
  if (auto* rect = object->GetComponent<RectTransform>()) PlaceAtScreen(*rect, pixel);
}

bool ScreenPointOf(glm::vec3 world, glm::vec2& out) {
  Q_GameManager* game = Q_GameManager::Instance();
  Camera* camera = game && game->MainCamera ? game->MainCamera.get() : Camera::main();
  if (!camera) return false;
  glm::vec3 p = camera->WorldToScreenPoint(world);
  out = {p.x, p.y};
  return true;
}

const UIManager::Sprites kNoSprites;

}  // namespace

// [Tower choice and placement] ----------------------------------------------------------------

void UIManager::OnStart() {
  ShowPlace(false);
  SetActive(FingerGo, Settings::GetInt("FirstGo", 0) != 1);
}

const UIManager::Sprites& UIManager::TypeSpriteNormal(int type) const {
  switch (type) {
    case 1:
      return TypeSpriteNormalRed;
    case 2:
      return TypeSpriteNormalYellow;
    case 3:
      return TypeSpriteNormalGreen;
    case 4:
      return TypeSpriteNormalBlue;
    default:
      return kNoSprites;
  }
}

const UIManager::Sprites& UIManager::TypeSpriteOutline(int type) const {
  switch (type) {
    case 1:
      return TypeSpriteOutlineRed;
    case 2:
      return TypeSpriteOutlineYellow;
    case 3:
      return TypeSpriteOutlineGreen;
    case 4:
      return TypeSpriteOutlineBlue;
    default:
      return kNoSprites;
  }
}

// The choosing and placing controls exclude each other, and the back button is blocked while a
// tower waits to be placed.
void UIManager::ShowPlace(bool _show) {
  if (BtnBackMain) BtnBackMain->interactable = !_show;
  SetActive(UIPlay, !_show);
  SetActive(UIPlace, _show);
}

bool UIManager::SearchType(int type) {
  AreaManager* area = AreaManager::Instance();
  if (!area) return false;
  switch (type) {
    case 1:
      return area->SearchCanBuildAreaType1();
    case 2:
      // The search runs only when the type is allowed at all; type 1 has no such condition.
      return area->CanBuildAreaType2() && area->SearchCanBuildAreaType2();
    case 3:
      return area->CanBuildAreaType3() && area->SearchCanBuildAreaType3();
    case 4:
      return area->CanBuildAreaType4() && area->SearchCanBuildAreaType4();
    default:
      return false;
  }
}

// Nothing is selected at the click itself. When the action runs it looks both managers up anew, so
// it holds no pointer that could have gone stale, and sets the colour before CurBuildUp makes the
// model.
void UIManager::SetFinishBuildAction(ItemColor color) {
  Global::Instance().FinishBuildAction = [color] {
    if (auto* ui = UIManager::Instance()) ui->SelectColor = color;
    if (auto* res = ResManager::Instance()) res->CurBuildUp();
  };
}

// Types count from 1 here, but effects, buttons, SelectType and ItemColor count from 0: type 3 is
// index 2 throughout. After a failed search at most the rule text is shown, and the previous
// choice stands.
void UIManager::TypeBtnClick(int type) {
  if (!SearchType(type)) {
    static const char* const kRule[] = {
        nullptr, nullptr, "You can only build those blue towers next to red ones.",
        "You can only build those green towers next to red and blue towers.",
        "You can only build those yellow towers next to green,red and blue towers."};
    if (type >= 2 && mDialogTip) mDialogTip->SetContent(kRule[type]);
    return;
  }
  SetActive(FingerType, false);
  if (auto* game = Q_GameManager::Instance())
    if (auto* mgr = BuildDataMgr::Instance()) game->curBuildData = mgr->Current(type);
  CanBuildEff(type - 1);
  RefreshType(type - 1);
  SelectType = type - 1;
  PlaySound("click");
  SetFinishBuildAction(static_cast<ItemColor>(type - 1));
}

// Unlike the other types this leaves SelectType and the button pictures as they are, and marks its
// cells with effect 0.
void UIManager::Type5BtnClick() {
  AreaManager* area = AreaManager::Instance();
  if (area && area->SearchCanBuildAreaType5()) {
    if (auto* game = Q_GameManager::Instance())
      if (auto* mgr = BuildDataMgr::Instance()) game->curBuildData = mgr->Current(5);
    CanBuildEff(0);
  }
  SetFinishBuildAction(ItemColor::black);
}

// Repeats the choice held in SelectType without a click: no sound, no cell effects and no rule
// text. It calls the searches directly, without the CanBuildAreaType checks SearchType makes for
// types 2 to 4.
void UIManager::FirstSelectType() {
  if (SelectType < 0 || SelectType > 3) return;
  AreaManager* area = AreaManager::Instance();
  bool found = false;
  if (area) {
    switch (SelectType) {
      case 0:
        found = area->SearchCanBuildAreaType1();
        break;
      case 1:
        found = area->SearchCanBuildAreaType2();
        break;
      case 2:
        found = area->SearchCanBuildAreaType3();
        break;
      default:
        found = area->SearchCanBuildAreaType4();
        break;
    }
  }
  if (found) {
    if (auto* game = Q_GameManager::Instance())
      if (auto* mgr = BuildDataMgr::Instance()) game->curBuildData = mgr->Current(SelectType + 1);
    RefreshType(SelectType);
  }
  SetFinishBuildAction(static_cast<ItemColor>(SelectType));
}

void UIManager::CanBuildEff(int type) {
  AreaManager* area = AreaManager::Instance();
  if (!area) return;
  // Clearing first keeps cells of the previous type from staying marked.
  area->CloseAllEffect();
  for (const auto& cell : area->CanBuildList)
    if (cell) cell->SetEffArea(type);
}

void UIManager::ShowCanBuildEff() {
  CheckDialog();
  CanBuildEff(SelectType);
}

// The holder is the image's parent; scaling or hiding it takes everything under it along.
SceneObject* UIManager::ButtonHolder(int i) const {
  if (i < 0 || i >= std::ssize(TypeImages) || !TypeImages[i]) return nullptr;
  Transform* parent = TypeImages[i]->transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

void UIManager::SetButtonPicture(int i, const std::shared_ptr<Sprite>& sprite) {
  if (i >= 0 && i < std::ssize(TypeImages) && TypeImages[i] && sprite) TypeImages[i]->sprite = sprite;
}

// Every button here is disabled first and enabled again when the chosen one has finished growing,
// so no second choice can start from them during those 0.2 seconds. The old choice begins to
// shrink and loses its tip and effect at once, while the new one gets them at the end.
void UIManager::RefreshType(int index) {
  auto at = [](const auto& list, int i) { return i >= 0 && i < std::ssize(list) ? list[i] : nullptr; };
  for (int i = 0; i < std::ssize(TypeImages); ++i) {
    if (!TypeImages[i]) continue;
    if (auto* button = TypeImages[i]->GetComponent<Button>()) button->interactable = false;
    SceneObject* holder = ButtonHolder(i);
    if (i == index) {
      SetButtonPicture(i, at(CurTypeSpriteOutline, i));
      if (!holder) continue;
      // The tween may end after this manager is gone, so it holds a Ref and tests it.
      Ref<UIManager> self = this;
      Tweens::Scale(holder->transform(), glm::vec3(1.5f, 1.5f, 1), 0.2f)
          .SetEase(Ease::Linear)
          .OnComplete([self, index] {
            if (!self) return;
            if (auto tip = self->TipTypeBuild.size() > static_cast<size_t>(index) ? self->TipTypeBuild[index]
                                                                                  : Ref<TipBuild>())
              tip->gameObject().SetActive(true);
            if (static_cast<size_t>(index) < self->TypeEffect.size())
              SetActive(self->TypeEffect[index], true);
            for (auto& image : self->TypeImages)
              if (image)
                if (auto* b = image->GetComponent<Button>()) b->interactable = true;
          });
    } else {
      if (holder) Tweens::Scale(holder->transform(), glm::vec3(1), 0.1f);
      SetButtonPicture(i, at(CurTypeSpriteNormal, i));
      if (auto tip = at(TipTypeBuild, i)) tip->gameObject().SetActive(false);
      if (auto fx = at(TypeEffect, i)) fx->SetActive(false);
    }
  }
}

// Puts the chosen button back to rest; SelectType keeps its value, so FirstSelectType can pick the
// same type again.
void UIManager::ResetSelectType() {
  const int i = SelectType;
  if (SceneObject* holder = ButtonHolder(i)) Tweens::Scale(holder->transform(), glm::vec3(1), 0.1f);
  if (i >= 0 && i < std::ssize(CurTypeSpriteNormal)) SetButtonPicture(i, CurTypeSpriteNormal[i]);
  if (i >= 0 && i < std::ssize(TipTypeBuild) && TipTypeBuild[i])
    TipTypeBuild[i]->gameObject().SetActive(false);
  if (i >= 0 && i < std::ssize(TypeEffect)) SetActive(TypeEffect[i], false);
}

void UIManager::CheckTypeSprite() {
  Global& g = Global::Instance();
  // Ends as the last finished row, even if earlier rows are still open.
  int d = -1;
  for (int i = 0; i < std::ssize(g.MissionDataList); ++i)
    if (g.MissionDataList[i].isFinish) d = i;
  EmptyType();
  const int buttons = std::ssize(TypeImages);
  // The loop writes at index b, so both lists need one slot per button. They only grow here, which
  // keeps pictures set earlier.
  if (std::ssize(CurTypeSpriteNormal) < buttons) CurTypeSpriteNormal.resize(buttons);
  if (std::ssize(CurTypeSpriteOutline) < buttons) CurTypeSpriteOutline.resize(buttons);
  // Before the first mission the entries of mission 0 (the first red tower) are at hand, and
  // their tip needs its floor count as much as later ones.
  const int M = d >= 0 ? g.MissionDataList[d].missionId : 0;
  for (int table = 1; table <= 4 && table <= buttons; ++table) {
    const int b = table - 1;
    const std::vector<BuildData>& list = *g.BuildDataList(table);
    for (const BuildData& e : list) {
      // Later entries overwrite earlier ones, so the tip ends on the last entry reached: floor
      // counts 5, 8 and 12 with the second reached show 8 and +3.
      if (M >= e.missionId) {
        if (b != 0)
          if (SceneObject* holder = ButtonHolder(b)) holder->SetActive(true);
        if (b < std::ssize(TipTypeBuild) && TipTypeBuild[b])
          TipTypeBuild[b]->SetTxt(e.floorNum, e.floorNum - list.front().floorNum);
      }
      // The picture changes only for an entry of the current mission; types without one keep the
      // picture they had.
      if (M == e.missionId) {
        int variant = -1;
        if (!e.hasRoof && !e.hasBalcony)
          variant = 0;
        else if (e.hasRoof && !e.hasBalcony)
          variant = 1;
        else if (e.hasRoof && e.hasBalcony)
          variant = 3;
        const Sprites& normal = TypeSpriteNormal(table);
        const Sprites& outline = TypeSpriteOutline(table);
        if (variant >= 0 && variant < std::ssize(normal)) CurTypeSpriteNormal[b] = normal[variant];
        if (variant >= 0 && variant < std::ssize(outline)) CurTypeSpriteOutline[b] = outline[variant];
      }
    }
  }
  for (int i = 0; i < buttons; ++i) {
    // A visible tip marks the chosen button, since RefreshType shows it for that one alone.
    const bool tipShown =
        i < std::ssize(TipTypeBuild) && TipTypeBuild[i] && TipTypeBuild[i]->gameObject().activeSelf();
    SetButtonPicture(i, tipShown ? CurTypeSpriteOutline[i] : CurTypeSpriteNormal[i]);
  }
  // ShowMissionPanel sets isNewFloor and CheackBuildMission the type. With type 0, as after a
  // table 5 unlock, the finger appears where it already is.
  if (isNewFloor && FingerType) {
    FingerType->SetActive(true);
    if (newTypeFloor != 0) {
      SceneObject* holder = ButtonHolder(newTypeFloor - 1);
      auto* finger = FingerType->GetComponent<RectTransform>();
      auto* target = holder ? holder->GetComponent<RectTransform>() : nullptr;
      if (finger && target) {
        // An anchored position only means something relative to its anchors, so both are copied.
        finger->SetAnchors(target->anchorMin, target->anchorMax);
        finger->anchoredPosition = target->anchoredPosition;
      } else if (holder) {
        FingerType->transform().SetLocalPosition(holder->transform().localPosition());
      }
      AreaManager* area = AreaManager::Instance();
      bool usable = true;
      if (area && newTypeFloor == 2) usable = area->CanBuildAreaType2();
      if (area && newTypeFloor == 3) usable = area->CanBuildAreaType3();
      if (area && newTypeFloor == 4) usable = area->CanBuildAreaType4();
      // SearchType would refuse a click on this button, so the finger does not point at it.
      if (!usable) FingerType->SetActive(false);
    }
  }
  // The news is shown once; the next call must not point at it again.
  isNewFloor = false;
  newTypeFloor = 0;
}

void UIManager::EmptyType() {
  // Starts at 1, so the first type's button is not hidden here.
  for (int i = 1; i < std::ssize(TypeImages); ++i)
    if (SceneObject* holder = ButtonHolder(i)) holder->SetActive(false);
}

void UIManager::StartGameBtnClick() {
  ChangeToBuild();
  PlaySound("click");
}

void UIManager::ChangeToBuild() {
  AreaManager* area = AreaManager::Instance();
  // SetBuildPosition needs a qualifying cell for the finished tower, so no game starts without
  // one.
  if (!area || area->CanBuildList.empty()) return;
  StartRoutine(*this, StartBuild());
  ShowTxtAreaPop(false);
  SetActive(UITop, false);
  SetActive(UIPlay, false);
  SetActive(YunEffect01, false);
  SetActive(YunEffect01, true);
  Settings::SetInt("FirstGo", 1);
  // The start hint has been followed; a return without a tower must not bring it back.
  SetActive(FingerGo, false);
}

Routine UIManager::StartBuild() {
  co_await WaitSeconds(0.5f);
  if (auto* game = Q_GameManager::Instance()) SetActive(game->Q_Scene, false);
  if (UIStartPanel) UIStartPanel->ShowCanvasMission(false);
  AreaManager* area = AreaManager::Instance();
  if (jorvScene) jorvScene->ShowPlayingScene(area ? area->CurStreetId() : 1);
  ClickManager::Click("1004 UI Start");
  SetActive(YunEffect01, false);
}

// The city comes back at once, but the controls and the tower follow half a second later in
// ReturnFromBuild.
void UIManager::ShowQ_Scene() {
  SetActive(YunEffect02, false);
  SetActive(YunEffect02, true);
  ShowTxtAreaPop(false);
  if (UIStartPanel) UIStartPanel->ShowCanvasMission(true);
  if (auto* game = Q_GameManager::Instance()) SetActive(game->Q_Scene, true);
  StartRoutine(*this, ReturnFromBuild());
}

Routine UIManager::ReturnFromBuild() {
  co_await WaitSeconds(0.5f);
  SetActive(YunEffect02, false);
  SetActive(UITop, true);
  SetActive(UIPlay, true);
  // Comes after UIPlay is shown: with a tower in hand and a cell to take, it hides UIPlay again
  // through ShowPlace.
  SetBuildPosition();
}

// Hangs the finished tower over a randomly picked qualifying cell and opens the placing controls.
// Returning without a tower in hand changes nothing here, so the choosing controls stay.
void UIManager::SetBuildPosition() {
  ResManager* res = ResManager::Instance();
  AreaManager* area = AreaManager::Instance();
  Q_GameManager* game = Q_GameManager::Instance();
  if (!res || !res->CurBuildMode || !area || !game) return;
  SetActive(FingerGo, Settings::GetInt("FirstGo", 0) != 1);
  if (Settings::GetInt("FirstFloor", 0) != 1) {
    const auto& dialogs = Global::Instance().dialogList;
    if (mDialogTip && dialogs.size() > 1) mDialogTip->SetContent(dialogs[1]);
    SetActive(FingerFloor, true);
  } else {
    SetActive(FingerFloor, false);
  }
  const int c = std::ssize(area->CanBuildList);
  // The stacking game starts only with qualifying cells; a tower brought without any stays put.
  if (c == 0) return;
  const int t = Random::Range(0, c);
  // The finger goes to an empty cell other than the one the tower takes; if several are passed,
  // the last one stands.
  for (int i = 0; i < c; ++i) {
    AreaItem* cell = area->CanBuildList[i].get();
    if (!cell || cell->CubeColor != ItemColor::none) continue;
    if (i == t) break;
    glm::vec2 pixel;
    if (ScreenPointOf(cell->transform().position(), pixel)) PlaceAtScreen(FingerFloor, pixel);
  }
  AreaItem* target = area->CanBuildList[t].get();
  if (!target) return;
  // The tower is lifted before StartBuildUpDown, which takes the present height as its lowest
  // point: 10 above the cell, rising to 20.
  res->CurBuildMode->transform().SetPosition(target->transform().position() +
                                             glm::vec3(0, ResManager::kHoverLift, 0));
  // The same cell is both target and hidden one, so BtnPlaceIt works without any tap and a later
  // tap elsewhere brings its tower back.
  game->HideAreaItem = target;
  game->CurAreaItem = target;
  target->HideModel();
  res->StartBuildUpDown();
  res->SetMatAlpha(0.3f, glm::vec4(1, 1, 1, 0.5f));
  ShowTxtAreaPop(target->population, game->curBuildData ? game->curBuildData->starNum : 0);
  ShowPlace(true);
}

void UIManager::ClickArea() {
  Settings::SetInt("FirstFloor", 1);
  SetActive(FingerFloor, false);
  SetActive(Finger, Settings::GetInt("FirstPlace", 0) != 1);
}

void UIManager::BtnPlaceIt() {
  if (auto* game = Q_GameManager::Instance()) game->PlaceBuild();
  PlaySound("fx_tower_placement");
  // FirstPlace is read before it is set below, so this dialog appears for the first placement
  // only.
  if (Settings::GetInt("FirstPlace", 0) != 1) {
    const auto& dialogs = Global::Instance().dialogList;
    if (mDialogTip && dialogs.size() > 2) mDialogTip->SetContent(dialogs[2]);
  }
  Settings::SetInt("FirstPlace", 1);
  // The hint has done its job; it must not come back with the next tower's controls.
  SetActive(Finger, false);
  ShowPlace(false);
}

void UIManager::BtnDelete() {
  Q_GameManager* game = Q_GameManager::Instance();
  if (auto* res = ResManager::Instance(); res && res->CurBuildMode) {
    Destroy(res->CurBuildMode.get());
    res->CurBuildMode.reset();
    res->StopBuildUpDown();
  }
  // The entry belongs to a shared table, so the discarded score would otherwise remain in it for
  // the next use.
  if (game && game->curBuildData) game->curBuildData->population = 0;
  if (txtAreaPop) txtAreaPop->SetText("");
  PlaySound("tower_discarded");
  if (game) game->DeleteBuild();
  ShowPlace(false);
}

void UIManager::CheckDialog() {
  AreaManager* area = AreaManager::Instance();
  if (!area || area->CurStreetId() != 2) return;
  const auto& dialogs = Global::Instance().dialogList;
  if (Settings::GetInt("FirstInStreet2", 0) == 0 && dialogs.size() > 8 && mDialogTip)
    mDialogTip->SetContent(dialogs[8]);
  Settings::SetInt("FirstInStreet2", 1);
}

// [Displays] ----------------------------------------------------------------------------------

void UIManager::SetPopulation(int allPop) {
  if (UIStartPanel) UIStartPanel->SetPopulationNum(allPop);
}

void UIManager::SetAreaPopulation(int areaPop) {
  if (txtPopulation) txtPopulation->SetText(std::to_string(areaPop));
}

void UIManager::SetIsLandName(const std::string& _name) {
  if (IsLandName) IsLandName->SetText(_name);
}

// Place lifts by the pivot and expects the popup at the foot, so the foot position is set first.
// Without a tower the box shrinks to that point.
void UIManager::PlacePopupAt(glm::vec3 world, const SceneObject* tower, float rise) {
  glm::vec2 pixel;
  if (!areaPopPos || !ScreenPointOf(world, pixel)) return;
  PlaceAtScreen(*areaPopPos, pixel);
  Q_GameManager* game = Q_GameManager::Instance();
  const Camera* camera = game && game->MainCamera ? game->MainCamera.get() : Camera::main();
  if (!camera) return;
  city_popup::Around around{world, tower ? city_popup::BoundsOf(*tower) : Bounds{world, world}, rise};
  // A hidden ceiling element sets no limit; the ceiling then stays infinite and the popup goes
  // above the tower.
  if (popupCeiling && popupCeiling->gameObject().activeInHierarchy())
    around.ceiling = popupCeiling->screenRect().min.y;
  city_popup::Place(*areaPopPos, *camera, around);
}

void UIManager::ShowTxtAreaPop(int curAreapop, int curStarNum) {
  Q_GameManager* game = Q_GameManager::Instance();
  // Gain over what stands on the cell: 80 against 30 gives +50, 30 against 80 gives -50, whose
  // sign comes with the number.
  deltaPop = (game && game->curBuildData ? game->curBuildData->population : 0) - curAreapop;
  if (txtAreaPop)
    txtAreaPop->SetText(deltaPop >= 0 ? "+" + std::to_string(deltaPop) : std::to_string(deltaPop));
  SetStarImage(curStarNum);
  ResManager* res = ResManager::Instance();
  // The box is measured now, but the hover still rises by kHoverBob, so that height is kept free.
  if (res && res->CurBuildMode)
    PlacePopupAt(res->CurBuildMode->transform().position(), res->CurBuildMode.get(), ResManager::kHoverBob);
  if (!areaPopPos) return;
  areaPopPos->gameObject().SetActive(true);
  // A sequence left from ShowCurTxtAreaPop would shrink and hide the popup while the tower waits.
  Tweens::Kill(areaPopPos->transform());
  areaPopPos->transform().SetLocalScale(glm::vec3(1));
}

void UIManager::ShowTxtAreaPop(bool _show) {
  if (areaPopPos) areaPopPos->gameObject().SetActive(_show);
}

// Shows the cell's own population, not a difference, and closes by itself after 3.5 seconds: half
// a second growing to 1.2, half shrinking back, two holding, half shrinking to 0.2.
void UIManager::ShowCurTxtAreaPop(int curAreapop, int curStarNum, SceneObject* target) {
  if (txtAreaPop) txtAreaPop->SetText(std::to_string(curAreapop));
  SetStarImage(curStarNum);
  if (target) {
    const AreaItem* cell = target->GetComponent<AreaItem>();
    PlacePopupAt(target->transform().position(), cell ? cell->curBuidObj.get() : nullptr, 0);
  }
  if (!areaPopPos || !gameObject().activeSelf()) return;
  areaPopPos->gameObject().SetActive(true);
  Transform& t = areaPopPos->transform();
  // Stops an earlier run whose end would hide the popup too soon; the next line undoes whatever
  // scale it had reached.
  Tweens::Kill(t);
  t.SetLocalScale(glm::vec3(1));
  Ref<RectTransform> popup = areaPopPos;
  Tweens::Scale(t, 1.2f, 0.5f).OnComplete([popup] {
    if (!popup) return;
    Tweens::Scale(popup->transform(), 1.0f, 0.5f).OnComplete([popup] {
      if (!popup) return;
      // From 1 to 1: the tween serves only as a two second wait.
      Tweens::Scale(popup->transform(), 1.0f, 2.0f).OnComplete([popup] {
        if (!popup) return;
        Tweens::Scale(popup->transform(), 0.2f, 0.5f).OnComplete([popup] {
          if (popup) popup->gameObject().SetActive(false);
        });
      });
    });
  });
}

void UIManager::SetStarImage(int num) {
  for (int i = 0; i < std::ssize(starImageList); ++i) {
    // Sprite 1 is for earned stars: with num 2 and three images they take sprites 1, 1 and 0.
    const int which = i < num ? 1 : 0;
    if (starImageList[i] && which < std::ssize(starBGImage)) starImageList[i]->sprite = starBGImage[which];
  }
}

void UIManager::SetOtherAlphaImg(float alpha) {
  for (auto& image : OtherAlphaImg)
    if (image) image->color.a = alpha;
  for (auto& text : OtherAlphaTxt)
    if (text) text->color.a = alpha;
}

void UIManager::SetMissionPopValue(float value) {
  if (UIStartPanel) UIStartPanel->SetSliderValue(value);
}

void UIManager::ShowMissionPanel(const std::string& str01, const std::string& str02,
                                 std::shared_ptr<Sprite> _sprite, bool unlockStreet) {
  if (UIStartPanel) UIStartPanel->MissionPanelShow(str01, str02, std::move(_sprite), unlockStreet);
  // A district unlock brings no new tower type, so it must not trigger the finger in
  // CheckTypeSprite.
  if (!unlockStreet) isNewFloor = true;
}

void UIManager::OpenMissionPanel() {
  if (UIStartPanel) UIStartPanel->MissionPanelOpen();
  Global& g = Global::Instance();
  struct FollowUp {
    int finished, open, text;
  };
  // Numbers are positions in MissionDataList and dialogList: {0, 1, 3} shows dialog 3 while
  // mission 0 is finished and mission 1 is not. In each row finished is below open, so testing
  // open against the table size covers both.
  static constexpr FollowUp kFollowUps[] = {{0, 1, 3}, {1, 2, 4}, {2, 3, 5}, {5, 6, 7}, {6, 7, 6}};
  const int missions = std::ssize(g.MissionDataList);
  for (const FollowUp& f : kFollowUps) {
    // Tables shorter than the guide expects skip the rows they cannot answer.
    if (f.open >= missions || f.text >= std::ssize(g.dialogList)) continue;
    if (!g.MissionDataList[f.finished].isFinish || g.MissionDataList[f.open].isFinish) continue;
    if (UIStartPanel && UIStartPanel->mDialogTip) UIStartPanel->mDialogTip->SetContent(g.dialogList[f.text]);
  }
  PlaySound("level_up");
}

// Passes the locks to the start panel and to the area's LoadStreetEffects, where RefreshStreetLock
// uses ShowStreetEffects. Fewer than three districts leave everything as it is.
void UIManager::LoadStreetLock() {
  const auto& streets = Global::Instance().StreetDataList;
  if (streets.size() < 3) return;
  if (UIStartPanel) UIStartPanel->RefreshStreetLock(streets[0].isLock, streets[1].isLock, streets[2].isLock);
  if (auto* area = AreaManager::Instance())
    area->LoadStreetEffects(streets[0].isLock, streets[1].isLock, streets[2].isLock);
}

void UIManager::RefreshStreetLock() {
  const auto& streets = Global::Instance().StreetDataList;
  if (streets.size() < 3) return;
  if (UIStartPanel) UIStartPanel->RefreshStreetLock(streets[0].isLock, streets[1].isLock, streets[2].isLock);
  if (auto* area = AreaManager::Instance())
    area->ShowStreetEffects(streets[0].isLock, streets[1].isLock, streets[2].isLock);
}

void UIManager::ShowCanvasMission(bool _show) {
  if (UIStartPanel) UIStartPanel->ShowCanvasMission(_show);
}

void UIManager::Describe(FieldWriter& out) const {
  out.Field("SelectColor", std::string(ItemColorName(SelectColor)));
  OSTREL_FIELDS(out, SelectType, isNewFloor, newTypeFloor, deltaPop, UITop, UIPlay, UIPlace);
  out.Field("txtAreaPop", txtAreaPop ? txtAreaPop->text() : std::string());
  out.Field("txtPopulation", txtPopulation ? txtPopulation->text() : std::string());
  out.Field("IsLandName", IsLandName ? IsLandName->text() : std::string());
  out.List("TypeImages", TypeImages, [](FieldWriter& w, const Ref<Image>& image) {
    w.Field("object", image.get());
    w.Field("sprite", image && image->sprite ? image->sprite->name : std::string());
  });
}
