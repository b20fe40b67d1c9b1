#pragma once
// The home screen: the view over the island, the flights into a district and back, the total
// population, the mission bars and the mission-complete panel, the district lock marks, and the
// settings, consent and data-reset panels with their stored switches.
//
// Sections: [Home view and flights] [Displays driven by the build screen] [Settings] [Fields]
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/GameTimer.h"
#include "platform/Camera.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/UI.h"

class DialogTip;

class StartPanel : public ostrel::Component {
 public:
  // One camera view: the marker's world position and rotation, and a vertical field of view.
  struct CameraInfo {
    ostrel::Ref<ostrel::SceneObject> _pos;
    float _fieldOfView = 60;
  };

  static constexpr std::string_view IsSoundKey = "IsSoundKey";
  static constexpr std::string_view IsVibrateKey = "IsVibrateKey";
  static constexpr std::string_view IsPreADKey = "IsPreADKey";
  static constexpr std::string_view IsAgreeGDPRKey = "IsAgreeGDPRKey";
  static constexpr std::string_view GameCountKey = "GameCount";
  // The home music, also the piece the sound switch starts again.
  static constexpr std::string_view HomeMusic = "BGM01";

  // [Home view and flights]
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  // Flies into district id (0..2) and opens its street screen; locked districts ignore it.
  ostrel::Routine SetInfo(int id);
  // The back control of the street screen: works only once the flight in has ended.
  void OnBackMainButtonClick();

  // [Displays driven by the build screen]
  int PopulationNum() const { return populationNum; }
  void SetPopulationNum(int value);
  float SliderValue() const { return sliderValue; }
  void SetSliderValue(float value) { SliderLoop(value); }
  // Animates the mission bars towards `value`; at 1 or more the mission panel opens afterwards.
  void SliderLoop(float value);
  void MissionPanelShow(const std::string& str01, const std::string& str02,
                        std::shared_ptr<ostrel::Sprite> _sprite, bool unlockStreet);
  void MissionPanelOpen();
  void MissionPanelHide();
  void RefreshStreetLock(bool street1, bool street2, bool street3);
  void ShowCanvasMission(bool _show);

  // [Settings]
  void InitPlayerSetInfo();
  void SettingPanelShow();
  void SettingPanelHide();
  // `soundName` is the music started when sound comes back on.
  void OnSoundBtnClick(const std::string& soundName);
  void OnVibrateBtnClick();
  void OnPrivADBtnClick();
  void OnUserBtnClick();
  void OnPrivBtnClick();
  void OnEmptyAllDataBtnClick();
  void EmptyDataPanelShow();
  void EmptyDataPanelHide();
  // Erases every stored setting and all progress, then starts the main scene again.
  void OnEmptyDataYesButtonClick();
  void GDPRPanelShow();
  void GDPRPanelHide();
  void GameQuit();
  void SetPrADBtnHide(bool isShow);

  std::string_view TypeName() const override { return "StartPanel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // [Fields]
  bool isSound = true;
  bool isPrAD = true;
  bool isVibrate = true;
  ostrel::Ref<ostrel::Camera> setCamera;
  float _moveTime = 1.0f;
  CameraInfo startCameraInfo;
  std::vector<CameraInfo> cameraInfoList;  // districts 1..3
  ostrel::Ref<ostrel::SceneObject> streetPanel;
  ostrel::Ref<ostrel::Text> islandNameTxt;
  ostrel::Ref<ostrel::Text> populationNumTxt;
  ostrel::Ref<ostrel::Slider> missionSlider;
  ostrel::Ref<ostrel::Slider> missionSlider2;
  int populationNum = 0;
  float sliderValue = 0;
  bool isClickButton = false;  // while set, taps on the island are ignored
  bool isBack = false;         // in a district with the flight ended
  ostrel::Ref<DialogTip> mDialogTip;
  ostrel::Ref<ostrel::RectTransform> topUI;
  ostrel::Ref<ostrel::RectTransform> bottomUI;
  ostrel::Ref<ostrel::RectTransform> StreetTop;
  ostrel::Ref<ostrel::RectTransform> StreetPlay;
  ostrel::Ref<ostrel::SceneObject> startPanel;
  ostrel::Ref<ostrel::SceneObject> gdprPanelObj;
  ostrel::Ref<ostrel::SceneObject> missionPanel;
  ostrel::Ref<ostrel::Text> describeTxt01;
  ostrel::Ref<ostrel::Text> describeTxt02;
  ostrel::Ref<ostrel::Image> missionImage;
  ostrel::Ref<ostrel::Image> missionStreetImage;
  ostrel::Ref<ostrel::SceneObject> settingPanel;
  ostrel::Ref<ostrel::Image> settingBg01;
  ostrel::Ref<ostrel::SceneObject> settingBg02;
  using Objects = std::vector<ostrel::Ref<ostrel::SceneObject>>;
  Objects vTurnOn, vTurnOff, sTurnOn, sTurnOff, pTurnOn, pTurnOff;
  ostrel::Ref<ostrel::SceneObject> prvAD01;
  ostrel::Ref<ostrel::SceneObject> prvAD02;
  GameTimer setTimer{TimerType::Add};
  ostrel::Ref<ostrel::SceneObject> _emptyDataPanel;
  ostrel::Ref<ostrel::Image> emptyDataBg01;
  ostrel::Ref<ostrel::SceneObject> emptyDataBg02;
  Objects locks;  // districts 1..3; an active mark means locked
  ostrel::Ref<ostrel::SceneObject> CanvasMission;
  ostrel::Ref<ostrel::SceneObject> Finger;

 private:
  static void ChangeButtonInfo(bool& isTurnOn, const Objects& turnOn, const Objects& turnOff);
  static void InitUIInfo(int n, bool& isOn, const Objects& on, const Objects& off);
  // The dim-in and pop-in every dialog of this screen opens with.
  static void OpenDialog(ostrel::Image* background, ostrel::SceneObject* body);
  void FlyCamera(const CameraInfo& view);
  ostrel::Tweener* TweenFieldOfView(float to);

  bool _missionPanelOwed = false;  // a completed mission's panel opens when the bar stops
};
