// `--promo-demo`: its loopback services and the two starts it is meant for.
#include <gtest/gtest.h>

#include "app/PromoDemo.h"
#include "content/SplashScene.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "promotion/InAppGameCenter.h"
#include "promotion/JsonGameData.h"
#include "promotion/PromotionWorld.h"
#include "promotion/VideoManager.h"

namespace ostrel::test {
namespace {

class PromoDemoTest : public PromotionWorld {
 protected:
  // The base comes first because it brings up the Java runtime and the loopback server. A failed
  // ASSERT_TRUE leaves this function at once, so the engine restarts only when the demo has
  // started.
  void SetUp() override {
    PromotionWorld::SetUp();
    ASSERT_TRUE(demo_.Start());
    // The demo prepares what the Java side reads when it starts.
    RestartEngine();
  }
  // Plays one start of the app and can be called again in the same test: the world and the scene
  // registry are emptied first, while files and settings stay, so a second start finds what the
  // first one downloaded. Splash is registered first and is therefore scene 0. The flush carries
  // out the requested load before the first frame runs.
  void Start() {
    World::Reset();
    Scenes::ClearRegistry();
    Scenes::Register({"Splash", BuildSplashScene, {}});
    Scenes::Register({"Loading", [] { SceneObject::Create("LoadingMarker"); }, {}});
    Scenes::Load(0);
    World::Get().FlushSceneSwitch();
    Step();
  }
  PromoDemo demo_;
};

TEST_F(PromoDemoTest, FirstStartFetchesTheSecondShowsTheSplashAndTheListIsServed) {
  Start();
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  // The first start went on to Loading, and its downloads finish over later frames, so both
  // pictures and the video path are awaited before starting again.
  ASSERT_TRUE(StepUntil([] {
    return Files::Exists(Files::DataPath("splash.png")) && Files::Exists(Files::DataPath("button.png")) &&
           !GameCenter::Video::VideoManager::VideoPath.empty();
  }));
  // With both pictures now on disk, the same start stays on the splash.
  Start();
  EXPECT_EQ(Scenes::ActiveName(), "Splash");

  // The recommendation service, with pictures at the addresses it gives.
  HttpHandle reply =
      Http::PostForm(Settings::GetString(GameCenter::GameCenter::InAppGameCenter::GameCenterBaseUrlKey) +
                         "comOrbisOstrel/recommendation/list",
                     HttpForm().Add("clientId", "test"));
  // The request completes while frames run, so the test steps the world instead of blocking on the
  // reply.
  ASSERT_TRUE(StepUntil([&] { return reply->Done(); }));
  ASSERT_TRUE(reply->Succeeded()) << reply->error();
  auto data = GameCenter::GameCenter::JsonGameData::Parse(reply->body());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->data.size(), 4u);
  // Fetching one icon through the address in the reply shows that the service hands out addresses
  // that it also answers.
  HttpHandle icon = Http::GetPicture(data->data[1].game.icon);
  ASSERT_TRUE(StepUntil([&] { return icon->Done(); }));
  EXPECT_NE(icon->texture(), nullptr);
}

}  // namespace
}  // namespace ostrel::test
