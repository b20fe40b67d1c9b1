// The engine's start-up: its steps at their fixed points, failures that leave nothing running,
// and the frame order that does not depend on which system was touched first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/java/Runtime.h"
#include "engine/store/DataFolderLock.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

desktop::WindowOptions HiddenWindow() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  desktop::WindowOptions options;
  options.width = 64;
  options.height = 96;
  options.hidden = true;
  options.vsync = false;
  return options;
}

class EngineTest : public WorldFixture {
 protected:
  void TearDown() override {
    engine_.Stop();
    WorldFixture::TearDown();
  }
  Engine engine_;
};

TEST_F(EngineTest, StepsRunAtTheirPointsWithTheServicesBeforeThemStarted) {
  std::vector<std::string> seen;
  // What each step can rely on: the settings answer from beforeRuntime on, the runtime from
  // installLibraries on, and the first scene is built after the game registered it.
  auto note = [&](const std::string& step) {
    Settings::SetInt("probe", 1);
    seen.push_back(step + (Settings::GetInt("probe", 0) == 1 ? " settings" : "") +
                   (java::Runtime::IsStarted() ? " runtime" : ""));
  };
  EngineSteps steps{
      .prepareData =
          [&](const std::string& dir) { seen.push_back(dir == Files::DataDir() ? "data" : "wrong folder"); },
      .beforeRuntime =
          [&] {
            note("before");
            return true;
          },
      .installLibraries = [&] { note("libraries"); },
      .registerGame =
          [&] {
            Scenes::Register({"First", [&] { note("scene"); }, {}});
          },
  };
  ASSERT_EQ(engine_.Start({.dataDir = dataDir(), .seed = 5}, steps), Engine::Result::Started);
  EXPECT_EQ(seen, (std::vector<std::string>{"data", "before settings", "libraries settings runtime",
                                            "scene settings runtime"}));
  EXPECT_EQ(Audio::backend(), Audio::Backend::Null);  // headless: decided at the start, silent

  engine_.Stop();
  EXPECT_FALSE(java::Runtime::IsStarted());
  EXPECT_EQ(Settings::GetInt("probe", 0), 0);  // closed
  EXPECT_EQ(Audio::backend(), Audio::Backend::Undecided);
  engine_.Stop();  // twice is harmless
}

TEST_F(EngineTest, AFailedStartLeavesNothingRunningAndCanBeRetried) {
  struct Case {
    const char* name;
    bool folderTaken;
    bool stepFails;
    bool window;  // a hidden window opening beside the failing start
    Engine::Result expected;
  };
  const Case cases[] = {
      {"folder in use", true, false, false, Engine::Result::DataFolderInUse},
      {"step fails", false, true, false, Engine::Result::StepFailed},
      {"step fails while the window opens", false, true, true, Engine::Result::StepFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolderLock other;
    if (c.folderTaken) {
      ASSERT_EQ(other.Take(dataDir()), DataFolderLock::Result::Held);
    }
    EngineSteps steps{.beforeRuntime = [&] { return !c.stepFails; }};
    EngineOptions options{.dataDir = dataDir(), .lockDataFolder = true};
    if (c.window) options.window = HiddenWindow();
    EXPECT_EQ(engine_.Start(options, steps), c.expected);
    EXPECT_FALSE(engine_.started());
    EXPECT_EQ(engine_.host(), nullptr);
    EXPECT_FALSE(java::Runtime::IsStarted());
    Settings::SetInt("probe", 1);
    EXPECT_EQ(Settings::GetInt("probe", 0), 0);  // no store open
  }
  EXPECT_EQ(engine_.Start({.dataDir = dataDir(), .lockDataFolder = true}), Engine::Result::Started);
}

// The window is made on a second thread during the start; the thread that started the engine
// draws into it afterwards.
TEST_F(EngineTest, AWindowOpenedDuringTheStartDrawsOnTheStartingThread) {
  desktop::DesktopHost* opened = nullptr;
  EngineSteps steps{.windowOpened = [&](desktop::DesktopHost& host) { opened = &host; }};
  EngineOptions options{.dataDir = dataDir(), .window = HiddenWindow()};
  ASSERT_EQ(engine_.Start(options, steps), Engine::Result::Started);
  if (!engine_.host()) GTEST_SKIP() << "no GL context here";
  EXPECT_EQ(opened, engine_.host());
  EXPECT_EQ(engine_.host()->window().drawableSize(), glm::ivec2(64, 96));
  engine_.host()->Draw();
  const std::string picture = dataDir() + "/frame.png";
  EXPECT_TRUE(engine_.host()->SaveScreenshot(picture));
  EXPECT_TRUE(Files::Exists(picture));
}

// The runtime's answers to the last frame land before that frame's clicks, also when the HTTP
// driver and the UI were touched before the engine started.
TEST_F(EngineTest, TheFrameOrderIsFixedWhoeverTouchedASystemFirst) {
  Http::ActiveCount();
  std::vector<std::string> order;
  SceneObject& canvas = CreateUIObject("Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  SceneObject& button = CreateUIObject("Button", &canvas.transform());
  button.GetComponent<RectTransform>()->sizeDelta = {1080, 1920};
  button.AddComponent<Image>();
  button.AddComponent<Button>().AddListener([&] { order.push_back("click"); });
  ASSERT_EQ(engine_.Start({.dataDir = dataDir()}), Engine::Result::Started);
  Step();

  const glm::vec2 centre(270, 480);
  InputFeed::PointerDown(centre);
  InputFeed::PointerUp(centre);
  java::Runtime::PostToMainThread([&] { order.push_back("runtime"); });
  Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"runtime", "click"}));
}

}  // namespace
}  // namespace ostrel::test
