// Renders each screen through a real GL context as the window would, over a plain sky, and
// checks that it draws. With OSTREL_SHOTS set to a folder, the frames are saved there as PNGs
// for a look by eye.
#include <cstdlib>
#include <filesystem>

#include "ScreensWorld.h"
#include "content/LoadingScene.h"
#include "engine/desktop/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawer.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Scenes.h"

namespace ostrel::test {
namespace {

constexpr int kW = 540, kH = 960;  // the default window

struct Gl {
  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<render::Renderer> renderer;
};
Gl* gl = nullptr;

class ScreensLookTest : public ScreensWorld {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string runtime = (std::filesystem::temp_directory_path() / "ostrel-screens-look").string();
    std::filesystem::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    gl = new Gl;
    gl->window = std::make_unique<desktop::Window>();
    desktop::WindowOptions options;
    options.width = kW;
    options.height = kH;
    options.hidden = true;
    options.vsync = false;
    options.resizable = false;
    if (!gl->window->Create(options)) {
      delete gl;
      gl = nullptr;
      return;
    }
    gl->renderer = std::make_unique<render::Renderer>();
    if (!gl->renderer->Init()) gl->renderer.reset();
  }
  static void TearDownTestSuite() {
    if (gl) gl->renderer.reset();
    delete gl;
    gl = nullptr;
  }
  void SetUp() override {
    if (!gl || !gl->renderer) GTEST_SKIP() << "no GL context";
    ScreensWorld::SetUp();
    InputFeed::SetScreenSize({kW, kH});
    SceneObject& cam = SceneObject::Create("Sky Camera");
    Camera& c = cam.AddComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = {0.45f, 0.72f, 0.96f, 1};
  }

  // Draws the frame; true when it is more than the clear colour.
  bool Shoot(const std::string& name) {
    render::Renderer& r = *gl->renderer;
    r.BeginFrame({kW, kH});
    render::DrawWorld(r, {kW, kH});
    std::vector<uint8_t> px;
    glm::ivec2 size;
    if (!r.ReadPixels(px, size)) return false;
    if (const char* dir = std::getenv("OSTREL_SHOTS"))
      r.SaveScreenshot(std::string(dir) + "/" + name + ".png");
    int differing = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 97)
      if (std::abs(px[i] - px[0]) + std::abs(px[i + 1] - px[1]) + std::abs(px[i + 2] - px[2]) > 30)
        ++differing;
    return differing > 50;
  }
};

TEST_F(ScreensLookTest, EveryScreenDraws) {
  playing->Show();
  playing->InitFloorImage(12);
  for (int i = 0; i < 7; ++i) playing->AddFloorImage();
  crane->SetScore(1280);
  playing->SetComboSlider(4);
  StepSeconds(1);
  playing->PlayComboAnim("3");  // caught at its full size
  StepSeconds(0.4f);
  EXPECT_TRUE(Shoot("playing"));

  playing->Hide();
  crane->_starNum = 2;
  win->_heightTxt->SetText("12");
  win->_populationTxt->SetText("1280");
  win->Show(true, false);
  StepSeconds(3);
  EXPECT_TRUE(Shoot("win"));
  win->Hide();

  // The revive offer as it looks 2.5 s in (the ad layer decides whether it is offered at all).
  SceneObject& offer = FindObject("Canvas/GameOverPanel");
  gameOver->_completedTxt->SetText("58%");
  gameOver->_heightTxt->SetText("7");
  gameOver->_populationTxt->SetText("640");
  gameOver->_sliderImage->fillAmount = 0.38f;
  gameOver->continueButtonObj->SetActive(true);
  crane->_starNum = 1;
  gameOver->PanelBase::Show();
  StepSeconds(2.5f);
  EXPECT_TRUE(offer.activeSelf());
  EXPECT_TRUE(Shoot("gameover"));
  gameOver->Hide();

  playing->Show();
  menu->Show();
  StepSeconds(1.2f);
  EXPECT_TRUE(Shoot("pause"));
}

TEST_F(ScreensLookTest, TheLoadingScreenDraws) {
  Scenes::Register({"Loading", BuildLoadingScene, {}});
  Scenes::Register({"Ostrel", [] {}, {}});
  Scenes::Load(Scenes::IndexOf("Loading"));
  World::Get().FlushSceneSwitch();
  StepSeconds(2);
  EXPECT_TRUE(Shoot("loading"));
}

}  // namespace
}  // namespace ostrel::test
