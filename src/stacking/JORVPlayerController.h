#pragma once
// The crane: swings the hanging floor, turns a tap into a drop with a sideways push, rises with
// the tower, and keeps the score, combo counters, lives and stars of the running stacking game.
#include <functional>
#include <memory>

#include "flow/GameState.h"
#include "platform/Animator.h"
#include "platform/Callback.h"
#include "platform/Scene.h"
#include "stacking/PlayerInfo.h"
#include "stacking/SetPlayerInfo.h"

class PlayingPanel;

class JORVPlayerController : public ostrel::Component {
 public:
  static JORVPlayerController* Instance() { return _instance.get(); }

  // Properties; the setters update the playing screen and the combo state.
  int Score() const { return _playerInfo.score; }
  void SetScore(int value);
  bool IsComboTime() const { return _isComboTime; }
  void SetIsComboTime(bool value);
  int ComboScore() const { return _comboScore; }
  void SetComboScore(int value);
  int Combo() const { return _playerInfo.combo; }
  void SetCombo(int value);
  int PerfectCombo() const { return _playerInfo.perfectCombo; }
  void SetPerfectCombo(int value);
  void SetIsClick(bool value);
  bool isClick() const { return _isClick; }

  void SetEvent();
  void Init(const ::SetPlayerInfo& playerInfo, float comboStartTimer, float comboMinusValue,
            float perfectComboLeastValue);
  void SetPlayerInfo(const ::SetPlayerInfo& playerInfo);
  // Raises (or lowers) the crane's world y by addValue over `time` s; `action` runs at the end.
  void MoveY(float addValue, float time, ostrel::Callback<void()> action = {});
  void SetPlayerStateByFloor(int n);
  // Calls `isUI` with whether a press that began this frame is over the interface.
  void CheackUI(const std::function<void(bool)>& isUI);

  ~JORVPlayerController() override { _easing->alive = false; }
  // The swing clock of coming frames, for predictions that ask about one frame after another.
  struct SwingForecast {
    float dt = 0;
    int framesAhead = 0;  // the frame the values below are of (1 = the coming frame)
    float timer = 0, phase = 0, phaseBefore = 0, angle = 0, angleBefore = 0;
    // The swing point's x in frame `pointFrame`, kept by HeadIn: the next frame's step starts there.
    int pointFrame = -1;
    float pointX = 0;
  };
  SwingForecast StartSwingForecast(float dt) const;
  // Moves `swing` on to the next frame.
  void StepSwingForecast(SwingForecast& swing) const;
  // The crane head's world position in the swing of the frame `swing` has reached, and the
  // horizontal step a tap in that frame would pass on, with the easing of a new swing tuning on
  // its way; the scene is left as it was.
  glm::vec3 HeadIn(SwingForecast& swing, float& step);

  void OnCreate() override;
  std::string_view TypeName() const override { return "JORVPlayerController"; }
  void Describe(ostrel::FieldWriter& out) const override;

  int HP = 1;
  float limitForce = 0.06f;
  ostrel::Ref<PlayingPanel> _playingPanel;
  bool _isComboTime = false;
  int _comboScore = 0;
  int perfectComboCount = 0;
  int _starNum = 0;
  float _perfectComboTimer = 0;
  float _perfectComboMinusValue = 0;
  float _perfectComboLeastValue = 0;
  PlayerInfo _playerInfo;
  ostrel::Ref<ostrel::Transform> _linePos;
  ostrel::Ref<ostrel::Transform> _pointPos;
  ostrel::Ref<ostrel::Animator> _anim;
  ostrel::Ref<ostrel::Transform> _rotate360;
  ostrel::Ref<ostrel::Transform> _rotateObj;
  glm::vec3 _starPos{0};
  float _yR = 0;
  float _V = 0;
  float _lastV = 0;
  float _rotateAngel = 30;
  float _lastAng = 0;
  float _360Y = 0;
  float _360Timer = 0;
  float _tempValue = 0;
  ostrel::Ref<ostrel::SceneObject> tapImage;
  bool _isClick = false;
  bool isChangeV = false;
  bool isChangeAng = false;
  ostrel::Ref<ostrel::Transform> headPos;

 private:
  void GameStateEvent(GameState gameState);
  void Playing();
  // The swing pose for a given phase, bob and angle amplitude.
  void PoseArm(float tempValue, float bob, float angle);
  void OnTap(bool isUI, float x0, float x1);
  // The playing screen is up and no other stacking screen lies over it.
  bool PlayingScreenOpen() const;

  // Target of the swing-easing tweens, so a new set-up can stop them.
  std::shared_ptr<ostrel::Liveness> _easing = std::make_shared<ostrel::Liveness>();
  static ostrel::Ref<JORVPlayerController> _instance;
};
