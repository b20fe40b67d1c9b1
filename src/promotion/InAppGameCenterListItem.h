#pragma once
// One entry of the recommendation panel: picture, the game's name, description, and its store
// link on a tap.
#include <string>

#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "promotion/JsonGameData.h"

namespace GameCenter::GameCenter {

class InAppGameCenterListItem : public ostrel::Component {
 public:
  ostrel::Ref<ostrel::RawImage> Icon;
  ostrel::Ref<ostrel::Text> Title;  // the game's name
  ostrel::Ref<ostrel::Text> Description;

  void Show(const _game& game, std::string clickName, bool bigImage);
  // Bound to the entry's button.
  void OnClickBtn();

  // Picture requests of all entries in flight at once; the others wait for a free slot.
  static constexpr int MaxPictureRequests = 4;
  static int PictureRequests() { return _pictureRequests; }

  const std::string& ClickName() const { return clickName; }
  const _game& GameData() const { return gameData; }
  std::string_view TypeName() const override { return "InAppGameCenterListItem"; }
  void Describe(ostrel::FieldWriter& out) const override;

 private:
  ostrel::Routine _Show(std::string imgUrl);

  std::string clickName;
  _game gameData;
  ostrel::RoutineHandle _showing;
  static int _pictureRequests;
};

}  // namespace GameCenter::GameCenter
