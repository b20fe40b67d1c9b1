// The promotion library's native game-center screen drawn in the game window.
#include <gtest/gtest.h>

#include "platform/App.h"
#include "promotion/GameCenterManager.h"
#include "promotion/PromotionWorld.h"
#include "sdk/promotion/PromotionLibrary.h"
#include "sdk/promotion/WindowGameCenterPresenter.h"

namespace ostrel::test {
namespace {

// Uses the base world as it is; the name gives these tests a suite of their own.
class NativeGameCenterTest : public PromotionWorld {};

TEST_F(NativeGameCenterTest, ListsTheConfiguredGamesAndOpensATappedOne) {
  // An empty scene is enough, because the list is looked up by its own NativeGameCenter path and
  // needs nothing from a builder.
  LoadScene([] {});
  Json games = Json::MakeArray();
  for (const char* id : {"one", "two"})
    games.Push(Json::MakeObject()
                   .Set("title", Json(std::string("Game ") + id))
                   .Set("packageName", Json(std::string("org.example.") + id))
                   .Set("link", Json(std::string("https://store.example/") + id)));
  // The games have to be in the rules file, and the library reloaded, before the screen is asked
  // for.
  WriteRules(Json::MakeObject().Set("gameCenter", Json::MakeObject().Set("games", games)));
  sdk::InstallWindowGameCenterPresenter();

  GameCenter::GameCenter::GameCenterManager::ShowNativeGameCenter();
  Step();
  auto* presenter = dynamic_cast<sdk::WindowGameCenterPresenter*>(sdk::PromotionLibrary::GameCenter());
  ASSERT_NE(presenter, nullptr);
  ASSERT_TRUE(presenter->IsShowing());
  // Rows count from zero, so the two games fill Row0 and Row1: Row1 is "two", and a Row2 would
  // mean an extra entry.
  SceneObject& row = FindObject("NativeGameCenter/List/Row1");
  EXPECT_EQ(row.transform().Find("Title")->gameObject().GetComponent<Text>()->text(), "Game two");
  EXPECT_EQ(SceneObject::Find("NativeGameCenter/List/Row2"), nullptr);

  row.GetComponent<Button>()->Click();
  Step();
  EXPECT_EQ(App::LastOpenedURL(), "https://store.example/two");
  // The close button is still found after the tap, so opening a game leaves the screen up. No
  // frame runs between this click and the check, so closing has to take effect within the click.
  FindObject("NativeGameCenter/CloseButton").GetComponent<Button>()->Click();
  EXPECT_FALSE(presenter->IsShowing());
}

}  // namespace
}  // namespace ostrel::test
