#include "promotion/InAppGameCenter.h"

#include <cctype>
#include <memory>

#include "platform/App.h"
#include "platform/Settings.h"
#include "promotion/ClickHelper.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/JsonGameData.h"
#include "promotion/Utils.h"

using namespace ostrel;
using ::GameCenter::Util::ClickHelper;
using ::GameCenter::Util::GameCenterAndroidUtil;
using ::GameCenter::Util::Utils;

namespace GameCenter::GameCenter {

std::vector<Ref<SceneObject>> InAppGameCenter::_recommendList;

std::string InAppGameCenter::GameCenterBaseUrl() {
  return Settings::GetString(GameCenterBaseUrlKey);
}

void InAppGameCenter::OnStart() {
  // Entries that went with an unloaded scene cannot be reused.
  std::erase_if(_recommendList, [](const Ref<SceneObject>& o) { return !o; });
}

void InAppGameCenter::OnEnable() {
  if (listView) listView->SetNormalizedPosition({0, 1});
  if (StatusText) StatusText->gameObject().SetActive(true);
  ClickHelper::LogEvent(ClickHelper::_10001, ClickHelper::ClickType::GameCenter, std::nullopt, std::nullopt,
                        std::nullopt);
  ConvertPackageToGameId();
  RefreshData();
}

void InAppGameCenter::OnDisable() {
  for (auto& item : _recommendList)
    if (item) item->SetActive(false);
  if (GameCenterObject) GameCenterObject->SetActive(false);
}

void InAppGameCenter::ConvertPackageToGameId() {
  const std::string id = GameIdOf(App::PackageName());
  if (!id.empty()) _gameId = id;
}

std::string InAppGameCenter::GameIdOf(std::string_view packageName) {
  std::vector<std::string> parts(1);
  for (char c : packageName) {
    if (c == '.' || c == '_')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  std::string id = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].size() < 2) continue;
    parts[i][0] = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[i][0])));
    id += parts[i];
  }
  return id;
}

void InAppGameCenter::RefreshData() {
  const std::string base = GameCenterBaseUrl();
  if (base.empty()) {
    // No service configured: there is nothing to ask.
    Utils::LogError("game center: no service address");
    if (StatusText) StatusText->SetText("Network Error");
    return;
  }
  HttpForm form;
  form.Add("clientId", GameCenterAndroidUtil::GetCId());
  StartRoutine(*this, SendPost(base + _gameId + std::string(UrlSuf), form));
}

Routine InAppGameCenter::SendPost(std::string url, HttpForm form) {
  HttpOptions options;
  options.maxBodyBytes = MaxReplyBytes;
  options.parseJson = true;
  options.readJson = [](const Json& tree) -> std::shared_ptr<void> {
    return std::make_shared<std::optional<JsonGameData>>(JsonGameData::FromTree(&tree, {}));
  };
  HttpHandle request = Http::PostForm(url, form, options);
  co_await WaitForRequest(request);
  if (!request->Succeeded()) {
    Utils::LogError(request->error());
    if (StatusText) StatusText->SetText("Network Error");
    co_return;
  }
  // A debug line, not a copy of whatever the service sent.
  const std::string& body = request->body();
  constexpr size_t kLoggedBytes = 2048;
  Utils::Log(body.size() <= kLoggedBytes
                 ? body
                 : body.substr(0, kLoggedBytes) + "... (" + std::to_string(body.size()) + " bytes)");
  // Read on the network thread: a long reply takes a while, and no frame waits for it.
  auto read = request->jsonValue<std::optional<JsonGameData>>();
  if (ShowReply(read ? std::move(*read) : JsonGameData::FromTree(nullptr, request->jsonError()))) {
    if (StatusText) StatusText->gameObject().SetActive(false);
  } else if (StatusText) {
    StatusText->SetText("Some Error Occurred");
  }
}

bool InAppGameCenter::AnalysisJsonGameData(std::string_view json) {
  return ShowReply(JsonGameData::Parse(json));
}

bool InAppGameCenter::ShowReply(std::optional<JsonGameData> reply) {
  if (!reply || reply->error_code != 0) return false;
  ClickHelper::LogEvent(ClickHelper::_10004, std::nullopt, std::nullopt, std::nullopt);
  if (GameCenterObject) GameCenterObject->SetActive(true);

  const std::string own = App::PackageName();
  std::erase_if(reply->data, [&own](const _data& d) { return d.game.package == own; });
  std::erase_if(_recommendList, [](const Ref<SceneObject>& o) { return !o; });
  if (reply->data.size() > MaxGames) {
    Log::Info("game center: showing the first " + std::to_string(MaxGames) + " of " +
              std::to_string(reply->data.size()) + " games");
    reply->data.resize(MaxGames);
  }

  for (auto& item : _recommendList) item->SetActive(false);
  _listGames.clear();
  _shownEntries = 0;
  if (reply->data.empty()) return true;
  if (HotRecommend) HotRecommend->Show(reply->data[0].game, std::string(ClickHelper::_10003), true);
  for (size_t i = 1; i < reply->data.size(); ++i) _listGames.push_back(std::move(reply->data[i].game));
  // Only the entries that fit the view are made now; scrolling makes the others.
  while (ListNeedsMore(false) && ShowNextEntry()) {
  }
  return true;
}

void InAppGameCenter::OnUpdate() {
  if (ListNeedsMore(true)) ShowNextEntry();
}

bool InAppGameCenter::ListNeedsMore(bool laidOut) const {
  if (_shownEntries >= _listGames.size()) return false;
  if (_shownEntries == 0) return true;
  const RectTransform* view = listView ? listView->GetComponent<RectTransform>() : nullptr;
  const RectTransform* last = _recommendList[_shownEntries - 1]->GetComponent<RectTransform>();
  if (!view || !ListContent || !last) return true;
  // The list lays out its entries late in a frame: one shown since then sits where it was made.
  if (laidOut && _shownEntries >= 2) {
    const RectTransform* previous = _recommendList[_shownEntries - 2]->GetComponent<RectTransform>();
    if (previous && last->anchoredPosition.y >= previous->anchoredPosition.y) return false;
  }
  // In the content's units, downwards from its top edge.
  const float entryHeight = last->rect().size().y;
  const float lastBottom =
      laidOut ? -last->anchoredPosition.y + entryHeight : static_cast<float>(_shownEntries) * entryHeight;
  const float viewBottom = ListContent->anchoredPosition.y + view->rect().size().y;
  return lastBottom < viewBottom + entryHeight;
}

bool InAppGameCenter::ShowNextEntry() {
  const size_t i = _shownEntries + 1;
  SceneObject* item;
  if (_recommendList.size() < i) {
    if (!NewItemInstance || !ListContent) return false;
    item = &NewItemInstance.Instantiate(&ListContent->transform());
    _recommendList.emplace_back(item);
  } else {
    item = _recommendList[i - 1].get();
    item->SetActive(true);
  }
  item->SetName("item" + std::to_string(i));
  if (auto* target = item->GetComponent<InAppGameCenterListItem>())
    target->Show(_listGames[i - 1], std::string(ClickHelper::_1001x) + std::to_string(i), false);
  _shownEntries = i;
  return true;
}

void InAppGameCenter::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, HotRecommend, ListContent, StatusText, GameCenterObject, listView);
  out.Field("_gameId", Json(_gameId));
  out.Field("_recommendList", Json(static_cast<int>(_recommendList.size())));
}

}  // namespace GameCenter::GameCenter
