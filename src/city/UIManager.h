#pragma once
// The build screen: choosing a tower type, starting its stacking game, coming back with the
// tower and placing or discarding it, with the first-use hints. Also the one place through which
// the city's numbers reach the screen: populations, the tower popup with its stars, the fading
// during placement, the mission bar and panel and the district lock marks.
//
// Sections: [Tower choice and placement] [Displays]
#include <memory>
#include <string>
#include <vector>

#include "city/DialogTip.h"
#include "city/ItemColor.h"
#include "city/TipBuild.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/UI.h"

class StartPanel;
class Z_GameManager;

class UIManager : public ostrel::Component {
 public:
  static UIManager* Instance() { return _instance.get(); }
  using Sprites = std::vector<std::shared_ptr<ostrel::Sprite>>;

  // [Tower choice and placement]
  void Type1BtnClick() { TypeBtnClick(1); }
  void Type2BtnClick() { TypeBtnClick(2); }
  void Type3BtnClick() { TypeBtnClick(3); }
  void Type4BtnClick() { TypeBtnClick(4); }
  void Type5BtnClick();
  void StartGameBtnClick();
  void BtnPlaceIt();
  void BtnDelete();
  void FirstSelectType();
  void ResetType() { FirstSelectType(); }
  void CanBuildEff(int type);
  void ShowCanBuildEff();
  void CheckDialog();
  void ResetSelectType();
  void RefreshType(int index);
  void CheckTypeSprite();
  void EmptyType();
  void ShowQ_Scene();
  void ChangeToBuild();
  void SetBuildPosition();
  void ShowPlace(bool _show);
  void ClickArea();
  // The plain button pictures of tower type 1 to 4; empty for any other type.
  const Sprites& TypeSpriteNormal(int type) const;
  const Sprites& TypeSpriteOutline(int type) const;

  // [Displays]
  void SetPopulation(int allPop);
  void SetAreaPopulation(int areaPop);
  void SetIsLandName(const std::string& _name);
  void ShowTxtAreaPop(int curAreapop, int curStarNum);
  void ShowTxtAreaPop(bool _show);
  void ShowCurTxtAreaPop(int curAreapop, int curStarNum, ostrel::SceneObject* target);
  void SetStarImage(int num);
  void SetOtherAlphaImg(float alpha);
  void SetMissionPopValue(float value);
  void ShowMissionPanel(const std::string& str01, const std::string& str02,
                        std::shared_ptr<ostrel::Sprite> _sprite, bool unlockStreet);
  void OpenMissionPanel();
  void SetNewTypeFloor(int type) { newTypeFloor = type; }
  void LoadStreetLock();
  void RefreshStreetLock();
  void ShowCanvasMission(bool _show);

  void OnCreate() override { _instance = this; }
  void OnStart() override;
  std::string_view TypeName() const override { return "UIManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<StartPanel> UIStartPanel;
  ostrel::Ref<ostrel::SceneObject> UITop;
  ostrel::Ref<ostrel::SceneObject> UIPlay;
  ostrel::Ref<ostrel::SceneObject> UIPlace;
  ostrel::Ref<ostrel::Button> BtnBackMain;
  ostrel::Ref<ostrel::Text> IsLandName;
  ostrel::Ref<ostrel::Text> txtPopulation;
  ostrel::Ref<ostrel::Text> txtAreaPop;
  ostrel::Ref<ostrel::RectTransform> areaPopPos;
  // The lowest piece of the interface at the top of the screen: the popup stays under it.
  ostrel::Ref<ostrel::RectTransform> popupCeiling;
  std::vector<ostrel::Ref<ostrel::Image>> OtherAlphaImg;
  std::vector<ostrel::Ref<ostrel::Text>> OtherAlphaTxt;
  ItemColor SelectColor = ItemColor::none;
  std::vector<ostrel::Ref<ostrel::Image>> TypeImages;
  std::vector<ostrel::Ref<TipBuild>> TipTypeBuild;
  std::vector<ostrel::Ref<ostrel::SceneObject>> TypeEffect;
  Sprites TypeSpriteNormalRed, TypeSpriteNormalYellow, TypeSpriteNormalGreen, TypeSpriteNormalBlue;
  Sprites TypeSpriteOutlineRed, TypeSpriteOutlineYellow, TypeSpriteOutlineGreen, TypeSpriteOutlineBlue;
  Sprites CurTypeSpriteNormal, CurTypeSpriteOutline;
  ostrel::Ref<Z_GameManager> jorvScene;
  ostrel::Ref<ostrel::SceneObject> YunEffect01;
  ostrel::Ref<ostrel::SceneObject> YunEffect02;
  ostrel::Ref<ostrel::SceneObject> Finger;
  bool isNewFloor = false;
  ostrel::Ref<ostrel::SceneObject> FingerType;
  ostrel::Ref<ostrel::SceneObject> FingerGo;
  ostrel::Ref<ostrel::SceneObject> FingerFloor;
  ostrel::Ref<DialogTip> mDialogTip;
  int newTypeFloor = 0;
  int deltaPop = 0;
  std::vector<ostrel::Ref<ostrel::Image>> starImageList;
  Sprites starBGImage;
  int SelectType = 0;

 private:
  void TypeBtnClick(int type);
  // The search of type 1 to 4 that moves the markers; false when no cell qualifies.
  bool SearchType(int type);
  void SetFinishBuildAction(ItemColor color);
  void SetButtonPicture(int i, const std::shared_ptr<ostrel::Sprite>& sprite);
  ostrel::SceneObject* ButtonHolder(int i) const;
  // Places the popup at the screen point of `world`, its face lifted over `tower` (none: over the
  // point) and `rise` more world units, the tower's hover.
  void PlacePopupAt(glm::vec3 world, const ostrel::SceneObject* tower, float rise);
  ostrel::Routine StartBuild();
  ostrel::Routine ReturnFromBuild();

  static ostrel::Ref<UIManager> _instance;
};
