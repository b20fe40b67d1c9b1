#pragma once
// The home screen controller. So far: the sound switch the audio manager reads, and the
// population number, mission bar, mission panel, district lock marks and mission canvas that
// the build screen drives.
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/UI.h"

class DialogTip;

class StartPanel : public ostrel::Component {
 public:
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

  std::string_view TypeName() const override { return "StartPanel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  bool isSound = true;
  ostrel::Ref<ostrel::Text> populationNumTxt;
  ostrel::Ref<ostrel::Slider> missionSlider;
  ostrel::Ref<ostrel::Slider> missionSlider2;
  int populationNum = 0;
  float sliderValue = 0;
  bool isClickButton = false;
  ostrel::Ref<DialogTip> mDialogTip;
  ostrel::Ref<ostrel::SceneObject> missionPanel;
  ostrel::Ref<ostrel::Text> describeTxt01;
  ostrel::Ref<ostrel::Text> describeTxt02;
  ostrel::Ref<ostrel::Image> missionImage;
  ostrel::Ref<ostrel::Image> missionStreetImage;
  std::vector<ostrel::Ref<ostrel::SceneObject>> locks;
  ostrel::Ref<ostrel::SceneObject> CanvasMission;
};
