#pragma once
// The recommendation panel: asks the recommendation service for the maker's games each time it is
// shown, and fills the featured entry and the pooled list entries from the reply.
#include <cstdint>
#include <optional>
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
  // The list is a short showcase: games past this many are dropped (with a log line), and a
  // reply larger than MaxReplyBytes fails like a network error.
  static constexpr size_t MaxGames = 50;
  static constexpr uint64_t MaxReplyBytes = 1 << 20;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  // Makes the next list entry once the last one made scrolls into view.
  void OnUpdate() override;
  std::string_view TypeName() const override { return "InAppGameCenter"; }
  void Describe(ostrel::FieldWriter& out) const override;

  void ConvertPackageToGameId();
  // The game id of a package identifier: "ab.cd.my_game" gives "abCdMyGame"; parts shorter than
  // two characters are dropped. Empty for an empty identifier.
  static std::string GameIdOf(std::string_view packageName);
  void RefreshData();
  // True when the reply had no error code; the entries are then shown.
  bool AnalysisJsonGameData(std::string_view json);
  // The same for a reply already read (absent when it was not a JSON object).
  bool ShowReply(std::optional<JsonGameData> reply);

  const std::string& gameId() const { return _gameId; }
  // Games of the reply still to get an entry when the list is scrolled that far.
  size_t PendingEntries() const { return _listGames.size() - _shownEntries; }
  // The pool of list entries made so far, shared by every panel.
  static const std::vector<ostrel::Ref<ostrel::SceneObject>>& RecommendList() { return _recommendList; }

 private:
  ostrel::Routine SendPost(std::string url, ostrel::HttpForm form);
  static std::string GameCenterBaseUrl();
  // Shows list entry `_shownEntries + 1` (from the pool, or made) with its game.
  bool ShowNextEntry();
  // Whether the space below the last entry shown reaches into the view (with one entry to spare).
  bool ListNeedsMore(bool laidOut) const;

  static std::vector<ostrel::Ref<ostrel::SceneObject>> _recommendList;
  std::string _gameId = "com";
  std::vector<_game> _listGames;  // the reply's games after the featured one
  size_t _shownEntries = 0;
};

}  // namespace GameCenter::GameCenter
