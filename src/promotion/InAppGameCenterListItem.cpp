#include "promotion/InAppGameCenterListItem.h"

#include "platform/Http.h"
#include "platform/Material.h"
#include "promotion/ClickHelper.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/Utils.h"

using namespace ostrel;
using ::GameCenter::Util::ClickHelper;
using ::GameCenter::Util::GameCenterAndroidUtil;
using ::GameCenter::Util::Utils;

namespace GameCenter::GameCenter {

void InAppGameCenterListItem::Show(const _game& game, std::string name, bool bigImage) {
  gameData = game;
  clickName = std::move(name);
  if (Description) Description->SetText(game.desc);
  StartRoutine(*this, _Show(bigImage ? game.image : game.icon));
}

Routine InAppGameCenterListItem::_Show(std::string imgUrl) {
  if (imgUrl.empty()) co_return;
  HttpHandle request = Http::GetPicture(imgUrl);
  co_await WaitForRequest(request);
  std::shared_ptr<Texture> texture = request->Succeeded() ? request->texture() : nullptr;
  if (!texture) {
    Utils::LogError("game center picture " + imgUrl + ": " +
                    (request->error().empty() ? std::string("not a picture") : request->error()));
    co_return;
  }
  if (!Icon) co_return;
  Icon->texture = std::move(texture);
  Icon->SetVerticesDirty();
  Icon->gameObject().SetActive(true);
}

void InAppGameCenterListItem::OnClickBtn() {
  ClickHelper::LogEvent(ClickHelper::_10002, gameData.name, gameData.package, std::nullopt);
  ClickHelper::LogEvent(clickName, std::nullopt, std::nullopt, std::nullopt);
  GameCenterAndroidUtil::OpenUrl(gameData.link);
}

void InAppGameCenterListItem::Describe(FieldWriter& out) const {
  out.Field("Icon", Icon);
  out.Field("Description", Description);
  out.Field("clickName", Json(clickName));
  out.Record("gameData", [this](FieldWriter& w) {
    w.Field("name", Json(gameData.name));
    w.Field("package", Json(gameData.package));
    w.Field("link", Json(gameData.link));
  });
}

}  // namespace GameCenter::GameCenter
