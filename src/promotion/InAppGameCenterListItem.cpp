#include "promotion/InAppGameCenterListItem.h"

#include "platform/Http.h"
#include "platform/Texture.h"
#include "promotion/ClickHelper.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/Utils.h"

using namespace ostrel;
using ::GameCenter::Util::ClickHelper;
using ::GameCenter::Util::GameCenterAndroidUtil;
using ::GameCenter::Util::Utils;

namespace GameCenter::GameCenter {

int InAppGameCenterListItem::_pictureRequests = 0;

namespace {
// One of the shared picture slots, held for as long as the routine that took it lives; a routine
// stopped mid-transfer (the entry hidden or given another game) ends its transfer too.
struct PictureSlot {
  int& count;
  HttpHandle request;
  explicit PictureSlot(int& c) : count(c) { ++count; }
  ~PictureSlot() {
    if (request && !request->Done()) request->Cancel();
    --count;
  }
  PictureSlot(const PictureSlot&) = delete;
  PictureSlot& operator=(const PictureSlot&) = delete;
};
}  // namespace

void InAppGameCenterListItem::Show(const _game& game, std::string name, bool bigImage) {
  gameData = game;
  clickName = std::move(name);
  if (Title) Title->SetText(game.name);
  if (Description) Description->SetText(game.desc);
  // A reused entry must not keep, or later receive, the picture of the game it showed before.
  _showing.Stop();
  if (Icon) {
    Icon->texture = nullptr;
    Icon->SetVerticesDirty();
    Icon->gameObject().SetActive(false);
  }
  _showing = StartRoutine(*this, _Show(bigImage ? game.image : game.icon));
}

Routine InAppGameCenterListItem::_Show(std::string imgUrl) {
  if (imgUrl.empty()) co_return;
  if (_pictureRequests >= MaxPictureRequests)
    co_await WaitUntil([] { return _pictureRequests < MaxPictureRequests; });
  PictureSlot slot(_pictureRequests);
  slot.request = Http::GetPicture(imgUrl);
  const HttpHandle& request = slot.request;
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
  OSTREL_FIELDS(out, Icon, Title, Description);
  out.Field("clickName", Json(clickName));
  out.Record("gameData", [this](FieldWriter& w) {
    w.Field("name", Json(gameData.name));
    w.Field("package", Json(gameData.package));
    w.Field("link", Json(gameData.link));
  });
}

}  // namespace GameCenter::GameCenter
