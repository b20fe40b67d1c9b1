#pragma once
// The playing screen's game side: the score text, the floor column, the combo counter and the
// combo time, which ends the combo when its bar runs empty.
#include <string>
#include <vector>

#include "platform/UI.h"
#include "stacking/PanelBase.h"

class PlayingPanel : public PanelBase {
 public:
  static constexpr int kComboTweenId = 0;

  PlayingPanel();
  void Show() override;
  void Hide() override;
  void PlayComboAnim(const std::string& value);
  // Starts or restarts the combo time with a full bar.
  void SetComboSlider(float time);
  // Ends the combo time at once, banking its bonus.
  void SetComboSliderHide();
  void InitFloorImage(int num);
  void AddFloorImage();
  void ReMoveFloorImage();

  std::string_view TypeName() const override { return "PlayingPanel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::RectTransform> floorImageRoot;
  ostrel::Ref<ostrel::RectTransform> floorImagePos;
  ostrel::Ref<ostrel::Text> floorNumTxt;
  ostrel::Ref<ostrel::Text> comboNumTxt;
  ostrel::Ref<ostrel::Slider> comboSlider;
  ostrel::Ref<ostrel::Text> scoreTxt;
  ostrel::Ref<ostrel::SceneObject> _comboUIEffect01;
  ostrel::Ref<ostrel::SceneObject> _comboUIEffect02;
  std::vector<ostrel::Ref<ostrel::SceneObject>> floorImageList;
  std::vector<ostrel::Ref<ostrel::SceneObject>> floorBgImageList;
  int floorIndex = 0;
  std::vector<ostrel::Prefab> floorImage;    // icons: 0 ground, 1 middle, 2 top
  std::vector<ostrel::Prefab> floorBgImage;  // slots: 0 bottom, 1 middle, 2 top
  float _width = 100;
  float _height = 32;
  float _fWidth = 48;
  float _fHeight = 32;
  int _currentMaxCount = 0;

 private:
  ostrel::SceneObject* PlaceInColumn(const std::vector<ostrel::Prefab>& templates, int which, int row);
  void SetFloorNumText();
};
