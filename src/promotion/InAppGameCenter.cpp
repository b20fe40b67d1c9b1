#include "promotion/InAppGameCenter.h"

#include <cctype>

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
  HttpForm form;
  form.Add("clientId", GameCenterAndroidUtil::GetCId());
  StartRoutine(*this, SendPost(GameCenterBaseUrl() + _gameId + std::string(UrlSuf), form));
}

Routine InAppGameCenter::SendPost(std::string url, HttpForm form) {
  HttpHandle request = Http::PostForm(url, form);
  co_await WaitForRequest(request);
  if (!request->Succeeded()) {
    Utils::LogError(request->error());
    if (StatusText) StatusText->SetText("Network Error");
    co_return;
  }
  Utils::Log(request->body());
  if (AnalysisJsonGameData(request->body())) {
    if (StatusText) StatusText->gameObject().SetActive(false);
  } else if (StatusText) {
    StatusText->SetText("Some Error Occurred");
  }
}

bool InAppGameCenter::AnalysisJsonGameData(std::string_view json) {
  std::optional<JsonGameData> reply = JsonGameData::Parse(json);
  if (!reply || reply->error_code != 0) return false;
  ClickHelper::LogEvent(ClickHelper::_10004, std::nullopt, std::nullopt, std::nullopt);
  if (GameCenterObject) GameCenterObject->SetActive(true);

  const std::string own = App::PackageName();
  std::erase_if(reply->data, [&own](const _data& d) { return d.game.package == own; });
  std::erase_if(_recommendList, [](const Ref<SceneObject>& o) { return !o; });

  for (size_t i = 0; i < reply->data.size(); ++i) {
    InAppGameCenterListItem* target = nullptr;
    std::string clickName;
    if (i == 0) {
      target = HotRecommend.get();
      clickName = ClickHelper::_10003;
    } else {
      SceneObject* item;
      if (_recommendList.size() < i) {
        if (!NewItemInstance || !ListContent) break;
        item = &NewItemInstance.Instantiate(&ListContent->transform());
        _recommendList.emplace_back(item);
      } else {
        item = _recommendList[i - 1].get();
        item->SetActive(true);
      }
      item->SetName("item" + std::to_string(i));
      target = item->GetComponent<InAppGameCenterListItem>();
      clickName = std::string(ClickHelper::_1001x) + std::to_string(i);
    }
    if (target) target->Show(reply->data[i].game, clickName, i == 0);
  }
  return true;
}

void InAppGameCenter::Describe(FieldWriter& out) const {
  out.Field("HotRecommend", HotRecommend);
  out.Field("ListContent", ListContent);
  out.Field("StatusText", StatusText);
  out.Field("GameCenterObject", GameCenterObject);
  out.Field("listView", listView);
  out.Field("_gameId", Json(_gameId));
  out.Field("_recommendList", Json(static_cast<int>(_recommendList.size())));
}

}  // namespace GameCenter::GameCenter
