/*
 * Swings the crane arm from a clock and turns a press into a drop, while keeping the score and the
 * combo counters. After Init has loaded a tuning, each Playing event of the game state advances
 * the clock, eases speed and angle, poses the arm and looks for a press. The swing point's
 * sideways step in that frame becomes the push for the current floor, and taps stay disarmed until
 * SetIsClick(true). The forecast methods repeat this arithmetic for coming frames, so a change to
 * the swing in Playing or OnTap needs the same change there.
 */
#include "stacking/JORVPlayerController.h"

#include <cmath>

#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "stacking/Floor.h"
#include "stacking/FloorManager.h"
#include "stacking/GameOverPanel.h"
#include "stacking/MenuPanel.h"
#include "stacking/PlayingPanel.h"
#include "stacking/WinPanel.h"

using namespace ostrel;

Ref<JORVPlayerController> JORVPlayerController::_instance;

void JORVPlayerController::OnCreate() {
  _instance = this;
  _starPos = transform().position();
}

void JORVPlayerController::SetScore(int value) {
  _playerInfo.score = value;
  if (_playingPanel && _playingPanel->scoreTxt) _playingPanel->scoreTxt->SetText(std::to_string(value));
}

// Ending combo time banks the pending points before clearing them: score 120 with 30 pending
// becomes 150. A second call with false adds nothing, because the pending points are already zero.
void JORVPlayerController::SetIsComboTime(bool value) {
  _isComboTime = value;
  if (!value) {
    SetScore(Score() + _comboScore);
    _comboScore = 0;
    _playerInfo.combo = 0;
    _playerInfo.perfectCombo = 0;
  }
  if (_playingPanel) {
    if (_playingPanel->_comboUIEffect01) _playingPanel->_comboUIEffect01->SetActive(value);
    if (_playingPanel->_comboUIEffect02) _playingPanel->_comboUIEffect02->SetActive(value);
  }
  if (auto* stack = FloorManager::Instance()) stack->SetComboGoldenEffect(value);
}

// Dropped outside combo time, so SetIsComboTime(true) has to come before the first points are
// gathered.
void JORVPlayerController::SetComboScore(int value) {
  if (_isComboTime) _comboScore = value;
}

void JORVPlayerController::SetCombo(int value) {
  if (!_isComboTime) return;
  _playerInfo.combo = value;
  if (_playingPanel) _playingPanel->PlayComboAnim(std::to_string(value));
}

// Each further perfect landing shortens the combo time down to a least value. With a start of 5, a
// step of 1 and a least of 2, counts 1 to 4 give 5, 4, 3 and 2, and later ones stay at 2. A count
// of 0 is stored without touching the slider.
void JORVPlayerController::SetPerfectCombo(int value) {
  _playerInfo.perfectCombo = value;
  if (value == 1) {
    if (auto* stack = FloorManager::Instance()) _perfectComboTimer = stack->comboTimer;
    if (_playingPanel) _playingPanel->SetComboSlider(_perfectComboTimer);
  } else if (value >= 2) {
    float t = _perfectComboTimer - _perfectComboMinusValue;
    if (t >= _perfectComboLeastValue) {
      _perfectComboTimer = t;
      if (_playingPanel) _playingPanel->SetComboSlider(t);
    } else if (_playingPanel) {
      _playingPanel->SetComboSlider(_perfectComboLeastValue);
    }
  }
}

void JORVPlayerController::SetIsClick(bool value) {
  _isClick = value;
  if (!value && tapImage) tapImage->SetActive(false);
}

// Each call adds another listener, so call it once per crane; a second one would advance the swing
// twice per event.
void JORVPlayerController::SetEvent() {
  if (auto* game = Z_GameManager::Instance())
    game->GameStateEvent.push_back([self = Ref<JORVPlayerController>(this)](GameState state) {
      if (self) self->GameStateEvent(state);
    });
}

void JORVPlayerController::GameStateEvent(GameState gameState) {
  if (gameState == GameState::Playing) Playing();
}

void JORVPlayerController::Init(const ::SetPlayerInfo& playerInfo, float comboStartTimer,
                                float comboMinusValue, float perfectComboLeastValue) {
  // Running tweens are stopped before the position is put back, or an unfinished rise would carry
  // the crane off its start again. The two easing flags are cleared with them, since a flag left
  // true would block later easing.
  SetPlayerStateByFloor(0);
  if (_anim) _anim->Play("PlayerIdel");
  SetPlayerInfo(playerInfo);
  Tweens::Kill(transform());
  Tweens::Kill(_easing);
  _360Timer = 0;
  transform().SetPosition(_starPos);
  if (_rotate360) _rotate360->SetLocalPosition(glm::vec3(0));
  if (_rotateObj) _rotateObj->SetLocalRotation(glm::quat(1, 0, 0, 0));
  isChangeV = isChangeAng = false;
  perfectComboCount = 0;
  // Starts with the eased values equal to the new tuning, so the first swing runs at full speed
  // and angle with no easing in.
  _lastV = _V;
  _lastAng = _rotateAngel;
  _playerInfo.combo = 0;
  _playerInfo.perfectCombo = 0;
  _perfectComboTimer = comboStartTimer;
  _perfectComboMinusValue = comboMinusValue;
  _perfectComboLeastValue = perfectComboLeastValue;
  HP = 1;
  SetScore(0);
  _starNum = 0;
  _comboScore = 0;
  if (tapImage) tapImage->SetActive(true);
}

void JORVPlayerController::SetPlayerInfo(const ::SetPlayerInfo& playerInfo) {
  _yR = playerInfo.yR;
  _V = playerInfo.V;
  _rotateAngel = playerInfo.rotateAngel;
}

// The goal is measured from the height at the moment of the call. A raise of 2 asked for at y 11,
// halfway from 10 to 12, ends at 13.
void JORVPlayerController::MoveY(float addValue, float time, Callback<void()> action) {
  Transform& t = transform();
  auto& tween = Tweens::MoveY(t, t.position().y + addValue, time).SetEase(Ease::Linear);
  if (action) tween.OnComplete(std::move(action));
}

void JORVPlayerController::SetPlayerStateByFloor(int n) {
  if (headPos) headPos->SetLocalPosition(n == 0 ? glm::vec3(0, -4.48f, 0) : glm::vec3(0, -7.25f, 0));
}

void JORVPlayerController::Playing() {
  _360Timer += Time::deltaTime();
  // Speed eases at 1.5 s per unit, so 2 to 3 takes 1.5 s. The flag keeps one tween running while
  // the values still differ; a target changed meanwhile is picked up by a new tween once this one
  // completes.
  if (_V != _lastV && !isChangeV) {
    isChangeV = true;
    Tweens::Value(
        _lastV, _V, std::fabs(_lastV - _V) * 1.5f, [this](float v) { _lastV = v; }, _easing)
        .SetEase(Ease::Linear)
        .OnComplete([this] { isChangeV = false; });
  }
  // Same scheme for the angle at 0.1 s per degree: 30 to 40 takes one second.
  if (_rotateAngel != _lastAng && !isChangeAng) {
    isChangeAng = true;
    Tweens::Value(
        _lastAng, _rotateAngel, std::fabs(_lastAng - _rotateAngel) * 0.1f, [this](float v) { _lastAng = v; },
        _easing)
        .SetEase(Ease::Linear)
        .OnComplete([this] { isChangeAng = false; });
  }
  // Read before the arm is posed, so it is still the swing point of the previous pose; x0 - x1 is
  // then the step of this one frame.
  float x0 = _pointPos ? _pointPos->position().x : 0.0f;
  _tempValue = _lastV * _360Timer;
  _360Y = _yR * std::cos(_tempValue);
  PoseArm(_tempValue, _360Y, _lastAng);
  // The swing's own constants, not 2 pi.
  if (_tempValue >= 6.28f) _360Timer = 0;
  float x1 = _pointPos ? _pointPos->position().x : 0.0f;
  if (_linePos && _pointPos) _linePos->LookAt(_pointPos->position(), {1, 0, 0});
  if (_isClick) CheackUI([this, x0, x1](bool isUI) { OnTap(isUI, x0, x1); });
}

// Subtracting 1.57 makes the tilt follow a sine: with an amplitude of 30 it is about 0 at phase 0,
// 30 at 1.57 and -30 at 4.71. The bob is greatest at phase 0. The second joint tilts by a fixed 8
// degrees whatever the tuning.
void JORVPlayerController::PoseArm(float tempValue, float bob, float angle) {
  if (_rotate360) {
    glm::vec3 p = _rotate360->localPosition();
    _rotate360->SetLocalPosition({p.x, bob, p.z});
    _rotate360->SetLocalEulerAngles({0, 0, angle * std::cos(tempValue - 1.57f)});
  }
  if (_rotateObj) _rotateObj->SetLocalEulerAngles({0, 0, 8 * std::cos(tempValue - 1.57f)});
}

// Copies the last pose as frame 0, so step once before asking HeadIn about the coming frame. Later
// steps still read the live speed and angle, so start a new forecast once the real swing has moved
// on.
JORVPlayerController::SwingForecast JORVPlayerController::StartSwingForecast(float dt) const {
  SwingForecast swing;
  swing.dt = dt;
  swing.timer = _360Timer;
  swing.phase = swing.phaseBefore = _tempValue;
  swing.angle = swing.angleBefore = _lastAng;
  return swing;
}

void JORVPlayerController::StepSwingForecast(SwingForecast& swing) const {
  // The swing clock of each coming frame, with its wrap after the pose: the frame reached so far
  // wraps only once a later one is asked for. Speed and angle ease at the constant rates of
  // their tweens, which advance after each frame's swing.
  auto toward = [](float from, float to, float by) {
    return from < to ? std::min(from + by, to) : std::max(from - by, to);
  };
  // For the first step Playing has already wrapped the live timer, so the wrap is needed here only
  // from the second step on.
  if (swing.framesAhead > 0 && swing.phase >= 6.28f) swing.timer = 0;
  swing.phaseBefore = swing.phase;
  swing.angleBefore = swing.angle;
  // Uses the count before it is raised, so the first coming frame has no easing yet. At 0.02 s per
  // frame, the second has eased the angle by 0.2 degrees.
  const float eased = swing.framesAhead * swing.dt;
  const float v = toward(_lastV, _V, eased / 1.5f);
  swing.angle = toward(_lastAng, _rotateAngel, eased * 10);
  swing.timer += swing.dt;
  swing.phase = v * swing.timer;
  ++swing.framesAhead;
}

// Uses the crane's present height; a rise still under way is not foreseen. Without a head it
// returns the crane's own position and a step of 0.
glm::vec3 JORVPlayerController::HeadIn(SwingForecast& swing, float& step) {
  step = 0;
  if (!headPos) return transform().position();
  // Pose the arm as those frames will, read the points, and put everything back.
  const glm::vec3 armPos = _rotate360 ? _rotate360->localPosition() : glm::vec3(0);
  const glm::quat armRot = _rotate360 ? _rotate360->localRotation() : glm::quat(1, 0, 0, 0);
  const glm::quat objRot = _rotateObj ? _rotateObj->localRotation() : glm::quat(1, 0, 0, 0);
  float x0 = swing.pointX;
  // The step needs the point one frame earlier. For frame 1 that is the live pose, read before
  // anything moves. For later frames the kept x serves if the previous frame was asked about;
  // otherwise that frame is posed first, as when frame 5 is asked for directly.
  if (swing.framesAhead <= 1 || swing.pointFrame != swing.framesAhead - 1) {
    if (swing.framesAhead > 1)
      PoseArm(swing.phaseBefore, _yR * std::cos(swing.phaseBefore), swing.angleBefore);
    x0 = _pointPos ? _pointPos->position().x : 0.0f;
  }
  PoseArm(swing.phase, _yR * std::cos(swing.phase), swing.angle);
  const glm::vec3 head = headPos->position();
  const float x1 = _pointPos ? _pointPos->position().x : 0.0f;
  swing.pointFrame = swing.framesAhead;
  swing.pointX = x1;
  if (_rotate360) {
    _rotate360->SetLocalPosition(armPos);
    _rotate360->SetLocalRotation(armRot);
  }
  if (_rotateObj) _rotateObj->SetLocalRotation(objRot);
  step = x0 - x1;
  // Must stay the same limit as in OnTap, or the forecast push would differ from the real one.
  if (std::fabs(step) >= limitForce) step = std::copysign(limitForce, step);
  return head;
}

// Does not call back at all in a frame without a new press. A space press ends the check even when
// it is refused, so a mouse press in the same frame is ignored.
void JORVPlayerController::CheackUI(const std::function<void(bool)>& isUI) {
  // Space is the desktop's tap: it is never over the interface, but it only reaches the crane
  // through the playing screen, never through a screen that covers it.
  if (Input::GetKeyDown("space")) {
    if (PlayingScreenOpen()) isUI(false);
    return;
  }
  bool pressed = Input::GetMouseButtonDown(0) ||
                 (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
  if (!pressed) return;
  isUI(UI::IsPointerOverUI());
}

bool JORVPlayerController::PlayingScreenOpen() const {
  if (!_playingPanel || !_playingPanel->isShow || !_playingPanel->gameObject().activeInHierarchy())
    return false;
  auto* stack = FloorManager::Instance();
  const PanelBase* covers[] = {stack ? stack->_winPanel.get() : nullptr,
                               stack ? stack->_gameOverPanel.get() : nullptr,
                               SceneObject::FindObjectOfType<MenuPanel>()};
  for (const PanelBase* cover : covers)
    if (cover && cover->isShow) return false;
  return true;
}

// A press over the interface leaves the crane armed. Any other disarms it first, so one arming
// gives at most one drop.
void JORVPlayerController::OnTap(bool isUI, float x0, float x1) {
  if (isUI) return;
  SetIsClick(false);
  if (_anim) {
    _anim->Play("PlayerRotate");
    _anim->speed = 1;
  }
  // The sign is opposite to the motion: a point moving from x 1.00 to 1.10 gives -0.10, held to
  // -0.06 at the default limit.
  float f = x0 - x1;
  if (std::fabs(f) >= limitForce) f = std::copysign(limitForce, f);
  if (auto* stack = FloorManager::Instance(); stack && stack->_currentFloor) stack->_currentFloor->SetDown(f);
}

void JORVPlayerController::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, HP, limitForce, _playingPanel, _isComboTime, _comboScore, perfectComboCount, _starNum,
                _perfectComboTimer, _perfectComboMinusValue, _perfectComboLeastValue);
  out.Record("_playerInfo", [&](FieldWriter& w) {
    w.Field("score", _playerInfo.score);
    w.Field("combo", _playerInfo.combo);
    w.Field("perfectCombo", _playerInfo.perfectCombo);
  });
  out.Field("Score", Score());
  OSTREL_FIELDS(out, _linePos, _pointPos, _anim, _rotate360, _rotateObj, _starPos, _yR, _V, _lastV,
                _rotateAngel, _lastAng, _360Y, _360Timer, _tempValue, tapImage, _isClick, isChangeV,
                isChangeAng, headPos);
}
