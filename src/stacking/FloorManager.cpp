/*
 * Runs the tower of a stacking game: it makes the hanging floors, takes in landed ones, sways the
 * stack and removes floors after a miss. Game state events drive it, with Start leading to Init
 * and Playing to one sway step. A landed Floor calls AddFloor, and CreateFloor follows once the
 * crane has risen; a missed one starts DestroyFloorAnim, which ends in CreateFloor or GameOver.
 * The floor list and six number lists share one index and must grow and shrink together.
 * _currentIndex holds the number of standing floors, and _firstFloor a copy of the top one.
 */
#include "stacking/FloorManager.h"

#include <cmath>

#include "analytics/ClickManager.h"
#include "city/Q_GameManager.h"
#include "flow/Z_GameManager.h"
#include "home/AudioManager.h"
#include "platform/App.h"
#include "platform/Assert.h"
#include "platform/Files.h"
#include "platform/Tween.h"
#include "stacking/CamerMove.h"
#include "stacking/Floor.h"
#include "stacking/GameOverPanel.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/LandingScore.h"
#include "stacking/NPCModel.h"
#include "stacking/PlayingPanel.h"
#include "stacking/SetPlayerInfoList.h"
#include "stacking/WinPanel.h"

using namespace ostrel;

Ref<FloorManager> FloorManager::_instance;

namespace {
// Used when the tuning table is missing or empty, so a stacking game still swings.
const SetPlayerInfo kFallbackSwing{0, 30, 0, 2};
}  // namespace

void FloorManager::OnCreate() {
  _instance = this;
  // Room for the tallest tower (the tables' tallest has 14 floors; a tower without a table has
  // 100) and the crowd its landings bring, so a game never grows a list.
  constexpr size_t kFloorRoom = 128;
  floorList.reserve(kFloorRoom);
  for (auto* list : {&xFloorPos, &yFloorPos, &zAngle, &xfloorDis, &s2RotateValue, &_floorRotateValue})
    list->reserve(kFloorRoom);
  effectList.reserve(kFloorRoom);
  landingGrades.reserve(kFloorRoom);
  // A landing brings its grade plus one figures, so at most four for a perfect one.
  _crowd.reserve(4 * kFloorRoom);
  if (playerInfoTXT.empty()) return;
  if (auto text = Files::LoadResourceText(playerInfoTXT))
    _setPlayerInfoList = SetPlayerInfoList::Parse(*text).infoList;
  else
    Log::Warn("swing-tuning table " + playerInfoTXT + " is missing");
  if (_setPlayerInfoList.empty()) Log::Warn("swing-tuning table has no entry; using a default swing");
}

// Gives null for an index outside the template list, so callers must check before use.
const FloorPrefab* FloorManager::CurrentPrefab() const {
  if (_prefabIndex < 0 || _prefabIndex >= std::ssize(floorPrefabs)) return nullptr;
  return &floorPrefabs[_prefabIndex];
}

// [Set-up and floors] ----------------------------------------------------------------------

void FloorManager::SetEvent() {
  // Each call adds another listener, so this must run once per manager; a second one would advance
  // the sway twice per event. The checked handle turns the callback into a no-op after the manager
  // is gone.
  if (auto* game = Z_GameManager::Instance())
    game->GameStateEvent.push_back([self = Ref<FloorManager>(this)](GameState state) {
      if (self) self->GameStateEvent(state);
    });
}

// isInit lets a repeated Start event set up the game only once. The first Playing event clears it,
// so the next Start sets up afresh.
void FloorManager::GameStateEvent(GameState gameState) {
  if (gameState == GameState::Playing) {
    isInit = false;
    Playing();
  } else if (gameState == GameState::Start && !isInit) {
    isInit = true;
    Init();
  }
}

void FloorManager::Init() {
  landingGrades.clear();
  curGalleryNum = 0;
  roofBonus = 0;
  // These resets must come before SetFloorType, which already creates the first floor: CreateFloor
  // reads _currentIndex to choose the floor's kind and curGalleryNum to limit galleries.
  _currentIndex = 0;
  _rotateTimer = 0;
  floorData02 = {};
  if (_currentFloor) Destroy(&_currentFloor->gameObject());
  SetFloorType();
  // One walk queues each floor and drops its handles, asking for the handles' states a few
  // floors ahead: in a tall tower they have long left the cache.
  constexpr std::size_t kAhead = 4;
  const std::size_t count = floorList.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) floorList[i + kAhead].PrefetchHandles();
    FloorInfo& floor = floorList[i];
    // The object is reached through the handle, so it has to be queued for destruction before
    // DropHandles empties it.
    if (floor._obj) Destroy(floor._obj.get());
    floor.DropHandles();
  }
  FloorInfoListClear();
  if (auto* camera = CamerMove::Instance()) camera->Init();
  _pIndex = 0;
  const SetPlayerInfo& first = _setPlayerInfoList.empty() ? kFallbackSwing : _setPlayerInfoList[0];
  if (auto* crane = JORVPlayerController::Instance())
    crane->Init(first, comboTimer, comboMinusValue, comboLeastValue);
  // Entry 0 has just been given to the crane, so the climb continues with entry 1.
  _pIndex = 1;
  if (auto* game = Z_GameManager::Instance()) game->_gameState = GameState::Playing;
  if (_playingPanel) _playingPanel->Show();
  if (_winPanel) _winPanel->Hide();
  if (_gameOverPanel) _gameOverPanel->Hide();
}

void FloorManager::SetFloorType() {
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM("BGM02");
  auto* city = Q_GameManager::Instance();
  if (city && city->curBuildData) {
    const BuildData& build = *city->curBuildData;
    // Colour types do not follow the template order: 1 takes template 1, 2 takes template 0, 3
    // takes template 2 and 4 takes template 3.
    switch (build.colorType) {
      case 1:
        _prefabIndex = 1;
        break;
      case 2:
        _prefabIndex = 0;
        break;
      case 3:
        _prefabIndex = 2;
        break;
      case 4:
        _prefabIndex = 3;
        break;
      default:
        break;  // keeps the template of the previous stacking game
    }
    _isFloorTop = build.hasRoof;
    _isGallery = build.hasBalcony;
    _maxFloorNum = build.floorNum;
    ClickManager::ClickRecordInt(ClickManager::_1020, build.colorType, build.buildId);
    if (auto* game = Z_GameManager::Instance()) game->timer.StartTimer(0);
  } else {
    // Nothing is assigned on this path: template, roof, balcony and floor count keep the values
    // they already hold, and the game timer is not started.
    Log::Dev("设置信息为空 设置信息为默认");
  }
  if (_currentFloor) Destroy(&_currentFloor->gameObject());
  CreateFloor();
  if (_playingPanel) _playingPanel->InitFloorImage(_maxFloorNum);
}

void FloorManager::CreateFloor() {
  // Both a finished landing and a lost life lead here, so the check also stops a further floor
  // from being made after the winning one.
  if (_currentIndex >= _maxFloorNum) return;  // the tower is complete
  const FloorPrefab* t = CurrentPrefab();
  auto* crane = JORVPlayerController::Instance();
  OSTREL_ASSERT_WIRED(headPos, "the crane's head was not linked to the floors");
  if (!t || !headPos) {
    Log::Error("no tower template " + std::to_string(_prefabIndex) + " or crane head; no floor made");
    return;
  }
  int score = crane ? crane->Score() : 0;
  FloorType kind = FloorType::Normal;
  // The ground floor is tested first, so a tower of a single floor gets the End kind and no roof.
  if (_currentIndex == 0) {
    kind = FloorType::End;
  } else if (_currentIndex == _maxFloorNum - 1) {
    // The roof ends a running combo first, so its bonus counts toward the best roof.
    if (_playingPanel) _playingPanel->SetComboSliderHide();
    score = crane ? crane->Score() : 0;
    // The better roof needs both a building with a roof and enough score; in all other cases the
    // last floor is the plain roof.
    kind = _isFloorTop && score >= t->bestScoreCondition ? FloorType::Top02 : FloorType::Top01;
  } else if (crane && crane->perfectComboCount >= t->_galleryCondition && _isGallery && curGalleryNum <= 0) {
    kind = FloorType::Gallery;
    // Counted when the floor is made, not when it lands, which limits a game to one gallery.
    curGalleryNum += 1;
  }
  if (crane) {
    // The last threshold reached wins, so the conditions must ascend. With 100, 200 and 300, a
    // score of 250 gives 2 stars; a score below 100 leaves the star count as it was.
    for (size_t i = 0; i < t->_starCondition.size(); ++i)
      if (score >= t->_starCondition[i]) crane->_starNum = static_cast<int>(i) + 1;
  }

  const Prefab* recipe = nullptr;
  switch (kind) {
    case FloorType::End:
      if (!t->_normalFloor.empty()) recipe = &t->_normalFloor[0];
      break;
    case FloorType::Normal: {
      // The range follows the number of tower templates, as the templates are laid out for it.
      int r = Random::Range(1, static_cast<int>(floorPrefabs.size()) - 1);
      // A draw past the end takes the last normal floor. With an empty list this makes r -1, the
      // recipe stays null and the error below is logged.
      if (r >= std::ssize(t->_normalFloor)) r = std::ssize(t->_normalFloor) - 1;
      if (r >= 0) recipe = &t->_normalFloor[r];
      break;
    }
    case FloorType::Gallery:
      recipe = &t->_galleryFloor;
      floorData02.isGallery = true;
      break;
    case FloorType::Top01:
      if (!t->_topFloor.empty()) recipe = &t->_topFloor[0];
      floorData02.isTop = false;
      break;
    case FloorType::Top02:
      if (t->_topFloor.size() > 1) recipe = &t->_topFloor[1];
      floorData02.isTop = true;
      break;
  }
  if (!recipe || !*recipe) {
    Log::Error("tower template " + t->name + " lacks the " + std::string(FloorTypeName(kind)) + " floor");
    return;
  }
  SceneObject& copy = recipe->Instantiate(headPos.get(), false);
  copy.transform().SetLocalPosition(glm::vec3(0));
  copy.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  _currentFloor = copy.GetComponent<Floor>();
  OSTREL_ASSERT_WIRED(_currentFloor, "a floor template lacks its Floor component");
  if (!_currentFloor) {
    Log::Error("floor template " + recipe->name() + " has no Floor component");
    return;
  }
  // The floor must be measured and given its divisors before the crane accepts the click that can
  // drop it. On the early returns above, the click is not enabled here.
  _currentFloor->Init(goldenEffect, kind, destroyValue, comboValue);
  if (crane) crane->SetIsClick(true);
}

void FloorManager::AddFloor(FloorInfo& value, FloorAnimType floorAnimType, bool isLeftAnim, int getScore,
                            float widthP) {
  const int k = _currentIndex;
  value._id = k;
  if (!value._obj) return;
  Transform& root = value._obj->transform();
  // The levelling turn from SetDown may still be running and would overwrite the pose set below.
  Tweens::Kill(root);

  if (k == 0 || floorList.empty()) {
    if (listPos) {
      glm::vec3 p = listPos->position();
      // The tower's anchor slides sideways to where the first floor came down, keeping its height
      // and depth. The floor is then raised by half its height, so that its base rests on the
      // anchor.
      listPos->SetPosition({root.position().x, p.y, p.z});
      root.SetParent(listPos.get(), true);
      glm::vec3 local = root.localPosition();
      root.SetLocalPosition({local.x, value._height * 0.5f, local.z});
    }
    root.SetParent(&transform(), true);
    xFloorPos.push_back(0);
    yFloorPos.push_back(0);
    zAngle.push_back(0);
    xfloorDis.push_back(0);
    root.SetLocalRotation(glm::quat(1, 0, 0, 0));
  } else {
    const FloorInfo& top = floorList.back();
    Transform& below = top._obj->transform();
    // Parenting to the floor below makes the local position an offset in that floor's own,
    // possibly tilted, space. Playing rebuilds the pose from these offsets, so they must be read
    // before the parent changes again.
    root.SetParent(&below, true);
    zAngle.push_back(0);
    glm::vec3 local = root.localPosition();
    // A perfect landing is snapped exactly over the floor below, which also makes its xfloorDis 0.
    float x = getScore == 3 ? 0.0f : local.x;
    root.SetLocalPosition({x, value._height * 0.5f + top._height * 0.5f, local.z});
    xFloorPos.push_back(x);
    // The sway weight grows with the square of the offset relative to the width. If disValue01
    // were 0.5 and disValue02 were 2, an offset of 0.5 on a width of 2 would give a ratio of 0.5
    // and a weight of 0.125.
    float ratio = value._width != 0 ? std::fabs(x / value._width) / disValue01 : 0.0f;
    xfloorDis.push_back(ratio * ratio / disValue02);
    yFloorPos.push_back(root.localPosition().y);
    root.SetParent(listPos ? listPos.get() : &transform(), true);
    root.SetLocalRotation(below.localRotation());
  }

  // The next falling floor is measured against this copy, so it must change whenever the top of
  // the tower does.
  _firstFloor = value;
  floorList.push_back(value);
  if (_playingPanel) _playingPanel->AddFloorImage();
  if (k > 0) {
    // The ground floor gets no grade and no crowd. Misses add -1 to the same list, and removed
    // floors keep their entries, so its length is not the tower's height.
    landingGrades.push_back(getScore);
    CreateNPC(getScore + 1, root);
  }

  // The new floor's sway amplitude; a perfect landing calms every floor below it.
  const int c = std::ssize(floorList);
  float w = xfloorDis.back();
  if (w <= 0) w = comboDefault;
  s2RotateValue.push_back(1);
  if (getScore == 3) {
    const float count = static_cast<float>(s2RotateValue.size());
    // The new floor is scaled too, and lower floors are calmed more. With three values of 1 and an
    // sRotateValue of 2, the results are 0, 1/6 and 1/3.
    for (size_t i = 0; i < s2RotateValue.size(); ++i)
      s2RotateValue[i] = s2RotateValue[i] / sRotateValue * static_cast<float>(i) / count;
  }
  // Higher floors sway more: the fourth floor has k 3 and c 4, hence a factor of 0.75. This is the
  // formula Playing uses for its target, so a new floor starts at its amplitude instead of easing
  // towards it.
  _floorRotateValue.push_back(static_cast<float>(k) / c * w * s2RotateValue.back() * rotateValue);

  const int n = k + 1;
  _currentIndex = n;
  auto* crane = JORVPlayerController::Instance();
  if (k > 0 && crane) {
    const bool roof = value.floorType == FloorType::Top01 || value.floorType == FloorType::Top02;
    const FloorPrefab* t = roof ? CurrentPrefab() : nullptr;
    const RoofScores roofScores = t ? RoofScores{t->normalScore, t->bestScore} : RoofScores{};
    const LandingPoints points =
        PointsOfLanding(value.floorType, getScore, n, crane->Combo(), widthP, roofScores);
    // Roof points are kept apart as roofBonus and leave the combo score alone, yet the total score
    // takes in both kinds.
    if (roof)
      roofBonus = points.score;
    else
      crane->SetComboScore(crane->ComboScore() + points.comboScore);
    crane->SetScore(crane->Score() + points.score);
  }
  // Comes after the scoring because it may end the game and open the win panel; by then the last
  // landing's points are in the total.
  SetGameInfoByFloorNum(n, true);

  auto* audio = AudioManager::Instance();
  // The winning landing has just started the tower-complete sound: its own sound plays
  // alongside instead of cutting it off.
  const bool won = n >= _maxFloorNum;
  auto landingSound = [audio, won](std::string_view name) {
    if (!audio) return;
    won ? audio->PlaySound02(name) : audio->PlaySound(name);
  };
  if (floorAnimType == FloorAnimType::Rotate) {
    // The model is animated rather than the root, whose rotation and position Playing sets anew at
    // each step.
    if (value._modelObj) PlayFloorRotateAnim(value._modelObj->transform(), isLeftAnim);
    landingSound("25");
  } else if (floorAnimType == FloorAnimType::Combo) {
    if (value._modelObj) PlayFloorScaleAnim(value._modelObj->transform());
    if (value._endPos) PlayEffect01(value._endPos->position(), EffectType::ComboEffect, 1.0f);
    if (audio && crane) audio->TuneComboSound(crane->Combo());
    if (audio && crane) landingSound(audio->PerfectSoundName(crane->Combo()));
  } else {
    landingSound("25");
  }
}

void FloorManager::SetGameInfoByFloorNum(int num, bool isUp) {
  auto* crane = JORVPlayerController::Instance();
  const int count = std::ssize(_setPlayerInfoList);
  if (isUp && num >= _maxFloorNum) {
    if (auto* game = Z_GameManager::Instance()) game->_gameState = GameState::Win;
    if (_playingPanel) _playingPanel->Hide();
    if (_winPanel) _winPanel->Show(true, true);
  } else if (isUp) {
    // One entry per landing at most, so equal heights switch on successive landings.
    if (_pIndex <= count - 1 && num >= _setPlayerInfoList[_pIndex].floorNum) {
      _lastPIndex = _pIndex;
      if (crane) crane->SetPlayerInfo(_setPlayerInfoList[_pIndex]);
      _pIndex += 1;
    }
  } else {
    // Does not stop at the first match: the lowest entry still high enough wins.
    for (int i = std::min(_lastPIndex, count) - 1; i >= 0; --i) {
      if (_setPlayerInfoList[i].floorNum >= num) {
        _lastPIndex = i;
        _pIndex = i;
        if (crane) crane->SetPlayerInfo(_setPlayerInfoList[i]);
      }
    }
  }
}

// Peels up to num floors off the top, one after another, and then takes a life. Being a routine,
// it keeps _currentIndex unchanged until the peeling is over and counts down in id meanwhile.
Routine FloorManager::DestroyFloorAnim(int num, float animTime) {
  auto loseLife = [this] {
    auto* c = JORVPlayerController::Instance();
    if (!c) return;
    c->HP -= 1;
    if (c->HP != 0)
      CreateFloor();
    else
      GameOver();
  };
  // With at most the ground floor standing there is nothing to knock off, so only the life is
  // lost.
  if (_currentIndex <= 1) {
    loseLife();
    co_return;
  }
  int stop = _currentIndex - num;
  // Keeps the ground floor out of reach. With 6 floors and num 3, stop is 3 and floors 5, 4 and 3
  // can go; with 3 floors, stop becomes 1 and only floors 2 and 1 can.
  if (stop < 2) stop = 1;
  const int count = _currentIndex - stop;
  int id = _currentIndex;
  for (int step = 0; step < count; ++step) {
    // A perfectly placed floor holds everything under it.
    if (id - 1 >= std::ssize(floorList) || !floorList[id - 1].isDestroy) break;
    id -= 1;
    const FloorInfo& floor = floorList[id];
    float h = floor._height;
    if (floor._obj) {
      bool right = floor.isDestroyR;
      FloorDownDestroy(floor._obj->transform(), right ? glm::vec3(2, -2, 0) : glm::vec3(-2, -2, 0),
                       right ? glm::vec3(0, 0, -45) : glm::vec3(0, 0, 45), animTime);
    }
    // Camera and crane sink by the height of the removed floor, in step with its fall.
    if (auto* camera = CamerMove::Instance()) camera->MoveY(-h, animTime);
    if (auto* crane = JORVPlayerController::Instance()) crane->MoveY(-h, animTime);
    // The entry goes in the same step that starts the fall, before any wait, so Playing no longer
    // sets the pose of the falling floor. The reference taken above is invalid from here on.
    FloorInfoListReMove(id);
    if (_playingPanel) _playingPanel->ReMoveFloorImage();
    co_await WaitSeconds(animTime);
  }
  if (id != _currentIndex) {
    // Height, top floor and swing are brought up to date before loseLife, because CreateFloor
    // chooses the next floor by _currentIndex. At least the ground floor remains, so id - 1 is a
    // valid index.
    _currentIndex = id;
    _firstFloor = floorList[id - 1];
    SetGameInfoByFloorNum(id, false);
  }
  loseLife();
}

void FloorManager::FloorDownDestroy(Transform& floor, glm::vec3 offset, glm::vec3 euler, float animTime) {
  Tweens::Rotate(floor, euler, animTime).SetEase(Ease::Linear);
  // The floor has already left the lists, so this callback is what removes its object. The handle
  // is checked because the object may be gone before the fall ends.
  Ref<SceneObject> object(&floor.gameObject());
  Tweens::Move(floor, floor.position() + offset, animTime).SetEase(Ease::Linear).OnComplete([object] {
    if (object) Destroy(object.get());
  });
}

void FloorManager::ClearFloor() {
  if (_currentFloor) Destroy(&_currentFloor->gameObject());
  // One walk queues each floor and drops its handles, asking for the handles' states a few
  // floors ahead: in a tall tower they have long left the cache.
  constexpr std::size_t kAhead = 4;
  const std::size_t count = floorList.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) floorList[i + kAhead].PrefetchHandles();
    FloorInfo& floor = floorList[i];
    if (floor._obj) Destroy(floor._obj.get());
    floor.DropHandles();
  }
  FloorInfoListClear();
  ClearEffectsAndCrowd();
}

void FloorManager::ClearEffectsAndCrowd() {
  // Their own endings are routines that die with the stacking view: left alone, the effects
  // would replay at the next set-up and the figures would stay for good.
  for (auto& info : effectInfo01) info.routine.Stop();
  for (auto& effect : effectList)
    if (effect) effect->SetActive(false);
  for (auto& figure : _crowd) {
    // Figures that ended by themselves leave empty handles. For the others, the effect is reached
    // through the figure and therefore goes first.
    if (!figure) continue;
    if (figure->_effect) Destroy(figure->_effect.get());
    Destroy(&figure->gameObject());
  }
  _crowd.clear();
}

void FloorManager::GameOver() {
  if (auto* game = Z_GameManager::Instance()) game->_gameState = GameState::GameOver;
  if (_gameOverPanel) _gameOverPanel->Show();
  if (_playingPanel) _playingPanel->Hide();
}

// Empties the lists that share the floor index; a new per-floor list belongs both here and in
// FloorInfoListReMove, or the indices drift apart. landingGrades is a history of landings and
// stays.
void FloorManager::FloorInfoListClear() {
  floorList.clear();
  xFloorPos.clear();
  yFloorPos.clear();
  zAngle.clear();
  xfloorDis.clear();
  s2RotateValue.clear();
  _floorRotateValue.clear();
}

void FloorManager::FloorInfoListReMove(int index) {
  auto erase = [index](auto& list) {
    if (index >= 0 && index < std::ssize(list)) list.erase(list.begin() + index);
  };
  erase(floorList);
  erase(xFloorPos);
  erase(yFloorPos);
  erase(zAngle);
  erase(xfloorDis);
  erase(s2RotateValue);
  erase(_floorRotateValue);
}

// [Sway and effects] ------------------------------------------------------------------------

void FloorManager::Playing() {
  _rotateTimer += Time::deltaTime();
  const float phase = _rotateTimer * rotateSpeed;
  // Restarts just short of a full turn, where the cosine is close to 1 again, so the swing shows
  // no visible jump.
  if (phase >= 6.28f) _rotateTimer = 0;
  const int c = std::ssize(floorList);
  // Only the topmost setLimitValue01 floors keep swaying. With 10 floors and a limit of 6, first
  // is 4, and the floors below it ease towards a target of 0.
  const int first = std::max(0, c - setLimitValue01);
  const float swing = std::cos(phase);
  // Goes from bottom to top, because each floor is placed on the pose its lower neighbour has just
  // received; leaning therefore adds up with height. Floor 0 is never moved.
  for (int i = 1; i < c; ++i) {
    const FloorInfo& lower = floorList[i - 1];
    const FloorInfo& upper = floorList[i];
    if (!lower._obj || !upper._obj) continue;
    const Transform& b = lower._obj->transform();
    Transform& f = upper._obj->transform();
    const glm::quat bRot = b.rotation();
    // The pose is rebuilt from the stored offsets before the sway is applied, so rotations do not
    // pile up from step to step.
    f.SetRotation(bRot * EulerToQuat({0, 0, zAngle[i]}));
    f.SetPosition(b.position() + bRot * glm::vec3(1, 0, 0) * xFloorPos[i] +
                  bRot * glm::vec3(0, 1, 0) * yFloorPos[i]);
    float target = 0;
    if (i >= first) {
      float w = xfloorDis[i] == 0 ? comboDefault : xfloorDis[i];
      target = static_cast<float>(i) / c * w * s2RotateValue[i] * rotateValue;
    }
    float a = _floorRotateValue[i];
    // Closes one hundredth of the gap per step and snaps once within 0.01: from 2 towards 1, the
    // next value is 1.99. This hides the jump in the target when the number of floors changes.
    a = std::fabs(a - target) > 0.01f ? a + (target - a) * 0.01f : target;
    _floorRotateValue[i] = a;
    if (lower._endPos) f.RotateAround(lower._endPos->position(), {0, 0, 1}, a * swing);
  }
}

void FloorManager::PlayFloorRotateAnim(Transform& tempFloor, bool isLeft) {
  const glm::vec3 e = tempFloor.localEulerAngles();
  Ref<Transform> target(&tempFloor);
  Tweens::LocalRotate(tempFloor, e + glm::vec3(0, 0, isLeft ? 20.0f : -20.0f), 0.3f)
      .SetEase(Ease::InOutSine)
      .OnComplete([target, e] {
        if (target) Tweens::LocalRotate(*target, e, 0.4f).SetEase(Ease::InOutSine);
      });
}

void FloorManager::PlayFloorScaleAnim(Transform& tempFloor) {
  const glm::vec3 s = tempFloor.localScale();
  Ref<Transform> target(&tempFloor);
  Tweens::Scale(tempFloor, s * 1.2f, 0.2f).OnComplete([target, s] {
    if (target) Tweens::Scale(*target, s, 0.2f);
  });
}

void FloorManager::PlayEffect01(glm::vec3 targetPos, EffectType effectType, float delayTime) {
  const int index = static_cast<int>(effectType);
  if (index >= std::ssize(effectList) || !effectList[index]) return;
  EffectInfo01* entry = nullptr;
  for (auto& info : effectInfo01)
    if (info.id == index) entry = &info;
  if (entry) {
    // An earlier hide still waiting would switch the effect off too soon after this new start.
    entry->routine.Stop();
    entry->routine = StartRoutine(*this, HideEffect(index, delayTime));
  } else {
    effectInfo01.push_back({index, StartRoutine(*this, HideEffect(index, delayTime))});
  }
  SceneObject& effect = *effectList[index];
  effect.transform().SetPosition(targetPos);
  // Switching off and on again restarts an effect that is still showing.
  effect.SetActive(false);
  effect.SetActive(true);
}

Routine FloorManager::HideEffect(int index, float delayTime) {
  co_await WaitSeconds(delayTime);
  if (index < std::ssize(effectList) && effectList[index]) effectList[index]->SetActive(false);
}

void FloorManager::SetComboGoldenEffect(bool isShow) {
  // The hanging floor is not in the list yet, so it is switched separately.
  if (_currentFloor && _currentFloor->_info._goldEffect) _currentFloor->_info._goldEffect->SetActive(isShow);
  for (auto it = floorList.rbegin(); it != floorList.rend(); ++it)
    if (it->_goldEffect) it->_goldEffect->SetActive(isShow);
}

// [Crowd] -----------------------------------------------------------------------------------

void FloorManager::CreateNPC(int num, Transform& targetPos) {
  if (num <= 0 || npcModelList.empty()) return;
  // Drops the handles of figures that are gone, so the list does not keep growing through a game.
  std::erase_if(_crowd, [](const Ref<NPCModel>& figure) { return !figure; });
  for (int i = 0; i < num; ++i) {
    // The draws keep this order so a seed replays the same crowd.
    int t = Random::Range(0, 2);
    // With a single figure model, a draw of 1 falls back to index 0.
    if (t >= std::ssize(npcModelList)) t = std::ssize(npcModelList) - 1;
    SceneObject& copy = npcModelList[t].Instantiate(&transform(), false);
    int sign = Random::Range(0, 2) == 1 ? 1 : -1;
    int x = Random::Range(0, 12);
    int y = Random::Range(0, 8);
    int z = Random::Range(6, 8);
    if (auto* npc = copy.GetComponent<NPCModel>()) {
      // The figure starts away from the floor and gets the floor's transform as its target. A sign
      // of -1 with draws 5, 2 and 6 puts it at an offset of (-5, 2, 6).
      npc->SetInfo(npcEffect, targetPos.position() + glm::vec3(x * sign, y, z), targetPos);
      _crowd.push_back(npc);
    }
  }
}

void FloorManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, destroyValue, comboValue, comboTimer, comboMinusValue, comboLeastValue, addForceYValue,
                addForceXValue, limitForceXValue, setLimitValue01, disValue01, disValue02, comboDefault,
                rotateValue, rotateSpeed, sRotateValue, playerInfoTXT);
  out.List("_setPlayerInfoList", _setPlayerInfoList, [](FieldWriter& w, const SetPlayerInfo& e) {
    w.Field("floorNum", e.floorNum);
    w.Field("rotateAngel", e.rotateAngel);
    w.Field("yR", e.yR);
    w.Field("V", e.V);
  });
  OSTREL_FIELDS(out, _pIndex, _lastPIndex);
  out.List("floorList", floorList, [](FieldWriter& w, const FloorInfo& f) { f.Describe(w); });
  out.Record("floorData02", [&](FieldWriter& w) { floorData02.Describe(w); });
  OSTREL_FIELDS(out, listPos, _currentFloor);
  out.Record("_firstFloor", [&](FieldWriter& w) { _firstFloor.Describe(w); });
  out.List("floorPrefabs", floorPrefabs, [](FieldWriter& w, const FloorPrefab& p) { p.Describe(w); });
  OSTREL_FIELDS(out, _prefabIndex, _maxFloorNum, _isFloorTop, _isGallery, curGalleryNum, headPos);
  out.Field("goldenEffect", goldenEffect.name());
  OSTREL_FIELDS(out, _currentIndex, isInit, _playingPanel, _winPanel, _gameOverPanel);
  out.Values("xFloorPos", xFloorPos);
  out.Values("yFloorPos", yFloorPos);
  out.Values("zAngle", zAngle);
  out.Values("xfloorDis", xfloorDis);
  out.Values("s2RotateValue", s2RotateValue);
  out.Values("_floorRotateValue", _floorRotateValue);
  OSTREL_FIELDS(out, _rotateTimer);
  out.List("effectList", effectList, [](FieldWriter& w, const Ref<SceneObject>& e) { w.Field("object", e); });
  out.List("effectInfo01", effectInfo01, [](FieldWriter& w, const EffectInfo01& e) {
    w.Field("id", e.id);
    w.Field("running", e.routine.running());
  });
  // Figure templates are written by name only, and the figures already in the scene are not
  // listed.
  ostrel::Json npcs = ostrel::Json::MakeArray();
  for (const auto& p : npcModelList) npcs.Push(ostrel::Json(p.name()));
  out.Field("npcModelList", npcs);
  out.Field("npcEffect", npcEffect.name());
  out.Values("landingGrades", landingGrades);
}
