/*
 * Switches between the city and the stacking game and drives the running game. OnUpdate advances
 * the timer, then hands the current state to the subscribers. ShowPlayingScene saves the map's
 * placement and the materials' values before overwriting them; ShowStartScene reports the result
 * and starts ReturnToCity, which waits, clears the tower and puts the saved values back. A return
 * therefore relies on an entry before it.
 */
#include "flow/Z_GameManager.h"

#include "ads/ADManager.h"
#include "analytics/ClickManager.h"
#include "analytics/QuillfinSDK.h"
#include "city/Q_GameManager.h"
#include "city/UIManager.h"
#include "data/Global.h"
#include "home/AudioManager.h"
#include "platform/App.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

Ref<Z_GameManager> Z_GameManager::_instance;

void Z_GameManager::OnCreate() {
  // Set before the two subscribe, so Instance() already answers inside their SetEvent.
  _instance = this;
  // The crane subscribes first, so every tick swings before the tower sways.
  if (_playerController) _playerController->SetEvent();
  if (_floorManager) _floorManager->SetEvent();
}

void Z_GameManager::OnUpdate() {
  // Without subscribers the timer stands still too. Otherwise it moves first, so subscribers read
  // a time that includes this frame.
  if (GameStateEvent.empty()) return;
  timer.UpdateTimer(Time::deltaTime());
  // Indexed: a subscriber may subscribe another one while the event runs.
  for (size_t i = 0; i < GameStateEvent.size(); ++i) GameStateEvent[i](_gameState);
}

void Z_GameManager::ShowPlayingScene(int streetID) {
  SetPlayingSceneInfo(streetID);
  Log::Dev("===============进入游戏场景开始加载广告");
  if (auto* ad = ADManager::Instance()) ad->PreloadAD();
  // Switched off first so that switching on is a real change even if the effect is still active.
  if (cloudEffect02) {
    cloudEffect02->SetActive(false);
    cloudEffect02->SetActive(true);
  }
  if (jorvScene) jorvScene->SetActive(true);
  _gameState = GameState::Start;
  StartRoutine(*this, HideCloud02());
}

Routine Z_GameManager::HideCloud02() {
  co_await WaitSeconds(0.5f);
  if (cloudEffect02) cloudEffect02->SetActive(false);
}

// Saves the city's look, then applies the game's. A second call without SetStartSceneInfo in
// between would save the game's look as the city's.
void Z_GameManager::SetPlayingSceneInfo(int streetID) {
  if (startStreet) startStreet->SetActive(false);
  if (playingStreet) playingStreet->SetActive(true);
  if (mapPos) {
    starMapPos = mapPos->position();
    starMapRotate = mapPos->rotation();
    starMapScale = mapPos->localScale();
    // Street 1 uses entry 0; street 0 gives -1 and is rejected like a number past the end or an
    // empty entry.
    int index = streetID - 1;
    if (index >= 0 && index < std::ssize(setMapPos) && setMapPos[index]) {
      const Transform& target = *setMapPos[index];
      mapPos->SetPosition(target.position());
      mapPos->SetRotation(target.rotation());
      mapPos->SetLocalScale(target.localScale());
    } else {
      Log::Warn("street " + std::to_string(streetID) + " has no backdrop placement; the map stays");
    }
  }
  _shaderSaturation.clear();
  _shaderValue.clear();
  for (auto& material : sceneMaterial) {
    // A missing material still gets a 0 entry, so index i means the same material in all three
    // lists when they are read back.
    _shaderSaturation.push_back(material ? material->GetFloat("_saturation") : 0.0f);
    _shaderValue.push_back(material ? material->GetFloat("_value") : 0.0f);
    if (!material) continue;
    material->SetFloat("_saturation", 1.0f);
    material->SetFloat("_value", 1.3f);
  }
}

// Without `isInit` nothing is logged or handed over; only the way back runs.
void Z_GameManager::ShowStartScene(bool isInit) {
  // Nothing more may be dropped, and the drop hint must not follow the player into the city.
  if (auto* crane = JORVPlayerController::Instance()) crane->SetIsClick(false);
  if (auto* ad = ADManager::Instance()) ad->PreloadAD();
  if (isInit) {
    auto* city = Q_GameManager::Instance();
    auto* crane = JORVPlayerController::Instance();
    auto* stack = FloorManager::Instance();
    if (city && city->curBuildData) QuillfinSDK::LogQuestFailed(city->curBuildData->colorType);
    int score = crane ? crane->Score() : 0;
    int height = stack ? stack->CurrentHeight() : 0;
    ClickManager::ClickRecordInt(ClickManager::_1023, score, height);
    // Stopping clears only the flag and leaves the count, so GetTime below still gives the game's
    // length.
    timer.StopTimer();
    ClickManager::ClickRecordInt(ClickManager::_1022, 0, timer.GetTime());
    if (stack) {
      FloorData02& data = stack->floorData02;
      data.floorNum = height;
      // A tower of one floor has no landing to rate; 0 instead of a division by zero.
      int landings = data.floorNum - 1;
      // The first floor is not rated: 11 floors make 10 landings, and 4 perfect ones give 0.4. The
      // cast keeps the division from truncating.
      data._p = landings > 0 ? static_cast<float>(crane ? crane->perfectComboCount : 0) / landings : 0.0f;
      if (city) city->SetCurBuidData(data, score, crane ? crane->_starNum : 0);
    }
  }
  if (auto* camera = CamerMove::Instance()) camera->StopMove();
  StartRoutine(*this, ReturnToCity(0.5f, isInit));
}

// The score and height were read before this starts, because the tower is cleared here after the
// delay. The managers are looked up after the wait, not kept across it.
Routine Z_GameManager::ReturnToCity(float delay, bool isInit) {
  if (cloudEffect01) {
    cloudEffect01->SetActive(false);
    cloudEffect01->SetActive(true);
  }
  co_await WaitSeconds(delay);
  if (auto* stack = FloorManager::Instance()) stack->ClearFloor();
  if (cloudEffect01) cloudEffect01->SetActive(false);
  if (jorvScene) jorvScene->SetActive(false);
  if (auto* ui = UIManager::Instance()) ui->ShowQ_Scene();
  SetStartSceneInfo();
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM("BGM01");
  // Runs last, when the city is on show and its map and materials are restored.
  if (isInit && Global::Instance().FinishBuildAction) Global::Instance().FinishBuildAction();
}

void Z_GameManager::SetStartSceneInfo() {
  if (startStreet) startStreet->SetActive(true);
  if (playingStreet) playingStreet->SetActive(false);
  if (mapPos) {
    mapPos->SetPosition(starMapPos);
    mapPos->SetRotation(starMapRotate);
    mapPos->SetLocalScale(starMapScale);
  }
  // Bounded by the saved list too: before the first entry it is empty and the materials keep their
  // values.
  for (size_t i = 0; i < sceneMaterial.size() && i < _shaderSaturation.size(); ++i) {
    if (!sceneMaterial[i]) continue;
    sceneMaterial[i]->SetFloat("_saturation", _shaderSaturation[i]);
    sceneMaterial[i]->SetFloat("_value", _shaderValue[i]);
  }
}

void Z_GameManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, jorvScene);
  out.Record("timer", [&](FieldWriter& w) {
    w.Field("_timer", timer._timer);
    w.Field("_isStartTimer", timer._isStartTimer);
    w.Field("_timerType", static_cast<int>(timer._timerType));
    w.Field("GetTime", timer.GetTime());
  });
  OSTREL_FIELDS(out, cloudEffect01, cloudEffect02);
  out.Values("_shaderSaturation", _shaderSaturation);
  out.Values("_shaderValue", _shaderValue);
  OSTREL_FIELDS(out, starMapPos, starMapRotate, starMapScale, startStreet, playingStreet);
  out.List("setMapPos", setMapPos, [](FieldWriter& w, const Ref<Transform>& t) { w.Field("object", t); });
  OSTREL_FIELDS(out, mapPos);
  out.Field("GameStateEvent", static_cast<int>(GameStateEvent.size()));
  out.Field("_gameState", std::string(GameStateName(_gameState)));
  OSTREL_FIELDS(out, _playerController, _floorManager);
}
