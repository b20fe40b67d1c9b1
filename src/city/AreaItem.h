#pragma once
// One building cell of a district grid: its grid place, the tower standing on it (colour,
// population, stars, model and perfect-build effect) and the markers that show it can be built on.
#include <vector>

#include "city/ItemColor.h"
#include "platform/Scene.h"

class AreaItem : public ostrel::Component {
 public:
  void OnStart() override;
  std::string_view TypeName() const override { return "AreaItem"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Creates the four markers once, inactive, from the templates of the resource keeper.
  void LoadEffect();
  // Shows marker `type` (0 to 3) alone; nothing when the markers were never made.
  void SetEffArea(int type);
  void CloseEffArea();
  void HideModel();
  void ShowModel();
  void DestroyModel();

  ItemColor CubeColor = ItemColor::none;
  int posX = 0;
  int posY = 0;
  bool Show = true;
  int population = 0;
  int starNum = 0;
  ostrel::Ref<ostrel::SceneObject> curBuidObj;
  ostrel::Ref<ostrel::SceneObject> curBuidEffect;
  std::vector<ostrel::Ref<ostrel::SceneObject>> effArea;
  bool isLoadEffect = false;
};
