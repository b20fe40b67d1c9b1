#pragma once
// The recommendation panel: asks the recommendation service for the maker's games each time it is
// shown, and fills the featured entry and the pooled list entries from the reply.
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "promotion/InAppGameCenterListItem.h"

namespace GameCenter::GameCenter {

class InAppGameCenter : public ostrel::Component {
 public:
  ostrel::Prefab NewItemInstance;  // carries an InAppGameCenterListItem
  ostrel::Ref<InAppGameCenterListItem> HotRecommend;
  ostrel::Ref<ostrel::RectTransform> ListContent;
  ostrel::Ref<ostrel::Text> StatusText;
  ostrel::Ref<ostrel::SceneObject> GameCenterObject;
  ostrel::Ref<ostrel::ScrollRect> listView;

  // Stored-settings text: the service's base address up to and including "/v1/",
  // e.g. "https://recommend.example/v1/". No service is built in.
  static constexpr std::string_view GameCenterBaseUrlKey = "GameCenterBaseUrl";
  static constexpr std::string_view UrlSuf = "/recommendation/list";

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  std::string_view TypeName() const override { return "InAppGameCenter"; }
  void Describe(ostrel::FieldWriter& out) const override;

  void ConvertPackageToGameId();
  // The game id of a package identifier: "ab.cd.my_game" gives "abCdMyGame"; parts shorter than
  // two characters are dropped. Empty for an empty identifier.
  static std::string GameIdOf(std::string_view packageName);
  void RefreshData();
  // True when the reply had no error code; the entries are then shown.
  bool AnalysisJsonGameData(std::string_view json);

  const std::string& gameId() const { return _gameId; }
  // The pool of list entries made so far, shared by every panel.
  static const std::vector<ostrel::Ref<ostrel::SceneObject>>& RecommendList() { return _recommendList; }

 private:
  ostrel::Routine SendPost(std::string url, ostrel::HttpForm form);
  static std::string GameCenterBaseUrl();

  static std::vector<ostrel::Ref<ostrel::SceneObject>> _recommendList;
  std::string _gameId = "com";
};

}  // namespace GameCenter::GameCenter
