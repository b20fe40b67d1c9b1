// The home screen's "More Games" entry only shows once a recommendation service address is stored.
#include "HomeWorld.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "promotion/InAppGameCenter.h"
#include "sdk/promotion/PromotionLibrary.h"

using GameCenter::GameCenter::InAppGameCenter;

namespace ostrel::test {
namespace {

constexpr const char* kEntry = "Canvas/StartPanel/GameCenterButtonBar/GameCenterButton";
constexpr const char* kPanel = "GameCenterManager/InAppGameCenter";

class MoreGamesEntryTest : public HomeWorld {};

TEST_F(MoreGamesEntryTest, ShowsAndOpensThePanelOnlyWithAServiceAddress) {
  struct Case {
    const char* address;
    bool shown;
  };
  // A refused loopback port: the panel opens without reaching out.
  for (const Case& c : {Case{"", false}, Case{"http://127.0.0.1:9/v1/", true}}) {
    SCOPED_TRACE(c.address);
    Settings::SetString(InAppGameCenter::GameCenterBaseUrlKey, c.address);
    Restart();  // a second launch: no first-launch guide in the way
    Wait(1);    // the bar slides the entry in
    auto* group = FindObject(kEntry).GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, c.shown ? 1.f : 0.f);
    TapUI(kEntry);
    EXPECT_EQ(Active(kPanel), c.shown);
    const auto* native = sdk::PromotionLibrary::GameCenter();
    EXPECT_FALSE(native && native->IsShowing());  // a hidden entry opens nothing at all
  }
}

}  // namespace
}  // namespace ostrel::test
