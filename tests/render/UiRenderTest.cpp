// A small scene through the whole path a window frame takes: a coloured box from a scene mesh
// renderer, a text and an image with a radial fill on a canvas, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "OffscreenGl.h"
#include "engine/render/SceneLayer.h"
#include "engine/render/WorldDrawer.h"
#include "engine/ui/UiSystem.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/RenderSettings.h"
#include "platform/SpritePainter.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
using render::CameraView;

namespace {

constexpr int kW = 270, kH = 480;  // half the default window, so the canvas scale is 0.25

class UiRenderTest : public WorldFixture {
 protected:
  static void SetUpTestSuite() {
    gl_ = new OffscreenGl();
    if (!gl_->Open(kW, kH)) {
      delete gl_;
      gl_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
  }
  void SetUp() override {
    WorldFixture::SetUp();
    if (!gl_) GTEST_SKIP() << "no GL context could be created (no display and no offscreen EGL)";
    ASSERT_TRUE(gl_->renderer) << "the renderer's shaders did not build";
    size_ = gl_->window->drawableSize();
    InputFeed::SetScreenSize(size_);
    RenderSettings::Current() = RenderSettings{};
  }

  // The root canvas a test's interface hangs from.
  static SceneObject& NewCanvas() {
    SceneObject& canvas = CreateUIObject("Canvas", nullptr);
    canvas.AddComponent<Canvas>();
    return canvas;
  }
  // A child of `parent` and its rect, centred at `position` with `size`.
  static RectTransform& NewRect(const char* name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    auto& rect = *CreateUIObject(name, &parent.transform()).GetComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }

  void Draw() {
    render::Renderer& r = *gl_->renderer;
    CameraView camera;
    camera.position = {0, 0, -5};
    camera.view = CameraView::LookAt(camera.position, {0, 0, 0});
    camera.projection = CameraView::Perspective(60, static_cast<float>(size_.x) / size_.y, 0.1f, 100);
    camera.clear = render::ClearMode::SolidColor;
    camera.clearColor = {0.1f, 0.1f, 0.1f, 1};
    r.BeginFrame(size_);
    r.RenderFrame(std::span(&camera, 1));
    ui::DrawCanvases(r);
    glm::ivec2 got;
    ASSERT_TRUE(r.ReadPixels(pixels_, got));
  }
  // From the bottom-left, as screen positions are.
  glm::ivec3 At(glm::vec2 p) const {
    const int x = static_cast<int>(p.x), y = size_.y - 1 - static_cast<int>(p.y);
    const uint8_t* px = &pixels_[(static_cast<size_t>(y) * size_.x + x) * 4];
    return {px[0], px[1], px[2]};
  }

  static OffscreenGl* gl_;
  glm::ivec2 size_{0};
  std::vector<uint8_t> pixels_;
};
OffscreenGl* UiRenderTest::gl_ = nullptr;

void ExpectColor(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 4) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

}  // namespace

TEST_F(UiRenderTest, BoxTextAndRadialFillLandOnTheirPixels) {
  Image* ring = nullptr;
  RectTransform* ringRect = nullptr;
  RectTransform* labelRect = nullptr;
  LoadScene([&] {
    auto box = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}, {1, 0, 0, 1}));
    SceneObject& cube = SceneObject::Create("Box");
    cube.AddComponent<MeshRenderer>(box, Material::Create("Unlit"));
    cube.transform().SetPosition({0, -1.5f, 0});

    SceneObject& canvas = NewCanvas();
    ringRect = &NewRect("Ring", canvas, {0, 400}, {400, 400});
    ring = &ringRect->gameObject().AddComponent<Image>();
    ring->color = {0, 1, 0, 1};
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;  // top
    ring->fillAmount = 0.25f;

    SceneObject& label = CreateUIObject("Label", &canvas.transform());
    labelRect = label.GetComponent<RectTransform>();
    labelRect->anchoredPosition = {0, -500};
    labelRect->sizeDelta = {900, 200};
    Text& text = label.AddComponent<Text>();
    text.SetText("OSTREL");
    text.fontSize = 120;
    text.fontStyle = FontStyle::Bold;
  });
  Step();
  Draw();

  // The box: red, in the lower middle of the screen, behind nothing.
  const glm::vec2 centre(kW / 2.0f, kH / 2.0f);
  ExpectColor(At(centre), {25, 25, 25});
  bool red = false;
  for (int y = 0; y < kH / 2 && !red; ++y)
    red = At({centre.x, static_cast<float>(y)}) == glm::ivec3(255, 0, 0);
  EXPECT_TRUE(red) << "no box pixel below the centre";

  // The ring's quarter from twelve to three o'clock is filled; the other quarters are not.
  const glm::vec2 c = ringRect->screenRect().center();
  const float q = ringRect->screenRect().size().x * 0.25f;
  ExpectColor(At(c + glm::vec2(q, q)), {0, 255, 0});
  ExpectColor(At(c + glm::vec2(-q, q)), {25, 25, 25});
  ExpectColor(At(c + glm::vec2(q, -q)), {25, 25, 25});
  ring->fillAmount = 0.75f;
  Draw();
  ExpectColor(At(c + glm::vec2(q, -q)), {0, 255, 0});
  ExpectColor(At(c + glm::vec2(-q, -q)), {0, 255, 0});
  ExpectColor(At(c + glm::vec2(-q, q)), {25, 25, 25});

  // The text: solid white ink inside its rect, with soft (anti-aliased) edges, nothing outside.
  const auto r = labelRect->screenRect();
  int ink = 0, partial = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
      const int v = At({static_cast<float>(x), static_cast<float>(y)}).g;
      if (v > 240)
        ++ink;
      else if (v > 40)
        ++partial;
    }
  EXPECT_GT(ink, 100);
  EXPECT_GT(partial, 20);
  ExpectColor(At({r.min.x - 2, r.center().y}), {25, 25, 25});

  if (const char* dir = std::getenv("OSTREL_TEST_PICTURES"))
    gl_->renderer->SaveScreenshot(std::string(dir) + "/ui-scene.png");
}

// Frames after the first may reuse what the interface drew before (a software rasterizer keeps
// it in a layer): a quad moved under a dim must leave no trace where it was, and a frame that
// changes nothing must look the same.
TEST_F(UiRenderTest, AMovedImageUnderADimLeavesNothingBehind) {
  RectTransform* markRect = nullptr;
  LoadScene([&] {
    SceneObject& canvas = NewCanvas();
    markRect = &NewRect("Mark", canvas, {-200, 0}, {200, 200});
    markRect->gameObject().AddComponent<Image>().color = {1, 0, 0, 1};
    SceneObject& dim = CreateUIObject("Dim", &canvas.transform());
    auto* dimRect = dim.GetComponent<RectTransform>();
    dimRect->anchorMin = {0, 0};
    dimRect->anchorMax = {1, 1};
    dimRect->sizeDelta = {0, 0};
    dim.AddComponent<Image>().color = {0, 0, 0, 0.5f};
  });
  Step();
  Draw();
  const glm::vec2 was = markRect->screenRect().center();
  const glm::ivec3 dimmedMark = At(was), dimmedGround = At({kW / 2.0f, kH - 10.0f});
  ExpectColor(dimmedMark, {127, 0, 0}, 4);
  ExpectColor(dimmedGround, {12, 12, 12}, 4);

  markRect->anchoredPosition = {200, 0};
  Step();
  Draw();
  const glm::vec2 now = markRect->screenRect().center();
  ExpectColor(At(was), dimmedGround, 1);
  ExpectColor(At(now), dimmedMark, 1);

  const std::vector<uint8_t> moved = pixels_;
  Step();
  Draw();
  EXPECT_EQ(pixels_, moved);
}

// A software rasterizer keeps a still camera's still opaque items in a layer between frames and
// draws only what moves over it: every frame must show what drawing everything again shows, a
// moving box leaving no trace and a still item whose colour changes showing the new colour.
TEST_F(UiRenderTest, FramesOverTheKeptStillSceneShowWhatAFullDrawShows) {
  SceneObject* mover = nullptr;
  std::shared_ptr<Material> wallColour;
  LoadScene([&] {
    auto box = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    wallColour = Material::Create("Unlit");
    wallColour->SetColor({1, 0, 0, 1});
    SceneObject& wall = SceneObject::Create("Wall");
    wall.AddComponent<MeshRenderer>(box, wallColour);
    wall.transform().SetPosition({-0.5f, 0, 1});
    wall.transform().SetLocalScale({2, 3, 0.2f});
    auto green = Material::Create("Unlit");
    green->SetColor({0, 1, 0, 1});
    mover = &SceneObject::Create("Mover");
    mover->AddComponent<MeshRenderer>(box, green);
    auto glass = Material::Create("Unlit");
    glass->SetColor({1, 1, 1, 0.5f});
    glass->SetRenderQueue(RenderQueue::Transparent);
    SceneObject& pane = SceneObject::Create("Pane");
    pane.AddComponent<MeshRenderer>(box, glass);
    pane.transform().SetPosition({0, 1, -1});
    pane.transform().SetLocalScale({4, 1, 0.1f});
  });
  render::Renderer& renderer = *gl_->renderer;
  // What the same state looks like drawn from nothing, by a renderer that keeps no layer yet.
  const auto fullDraw = [&] {
    std::vector<uint8_t> kept = pixels_;
    renderer.Shutdown();
    EXPECT_TRUE(renderer.Init());
    Draw();
    std::swap(pixels_, kept);
    return kept;
  };
  const auto place = [&](float x) { mover->transform().SetPosition({x, 0.5f, 0}); };
  place(-1);
  for (int i = 0; i < 3; ++i) Draw();  // the last two keep and then reuse the layer
  EXPECT_EQ(pixels_, fullDraw());
  const int fullCalls = renderer.stats().drawCalls;

  const auto move = [&] {
    for (float x : {-0.5f, 0.0f, 0.6f, 1.2f}) {
      place(x);
      Draw();
    }
  };
  move();
  if (renderer.sceneScale() < 1) {
    EXPECT_LT(renderer.stats().drawCalls, fullCalls);
  }
  EXPECT_EQ(pixels_, fullDraw());

  // Settled, the box goes into the layer; a still item that changes colour is drawn anew.
  move();
  for (int i = 0; i <= render::SceneLayerChanges::kSettleFrames; ++i) Draw();
  if (renderer.sceneScale() < 1) {
    EXPECT_EQ(renderer.stats().drawCalls, 1);  // the transparent pane alone
  }
  EXPECT_EQ(pixels_, fullDraw());
  for (int i = 0; i < 3; ++i) Draw();
  wallColour->SetColor({1, 1, 0, 1});
  Draw();
  EXPECT_EQ(pixels_, fullDraw());
}

// The interface the art direction asks for, rendered at the default window size to look at:
// a rounded panel with a shadow, icon buttons and stars. Set OSTREL_TEST_PICTURES=DIR.
TEST_F(UiRenderTest, ProceduralPanelWithIconsAndStarsDrawsWithoutStretching) {
  auto panelTex = std::make_shared<Texture>(128, 128);
  {
    SpritePainter p(*panelTex);
    p.Shadow({12, 16}, {116, 120}, 28, 10, {0, 0, 0, 0.35f});
    p.FillRoundedRectGradient({10, 10}, {118, 114}, 28, {1, 1, 1, 1}, {0.9f, 0.93f, 1, 1});
  }
  auto iconTex = std::make_shared<Texture>(96, 96);
  {
    SpritePainter p(*iconTex);
    p.FillCircle({48, 48}, 46, {0.27f, 0.55f, 0.95f, 1});
    p.DrawIcon(Icon::Settings, {48, 48}, 56, {1, 1, 1, 1});
  }
  auto starTex = std::make_shared<Texture>(96, 96);
  SpritePainter(*starTex).FillStar({48, 50}, 44, 20, 5, {1, 0.8f, 0.2f, 1}, 4);
  RectTransform* panelRect = nullptr;
  LoadScene([&] {
    SceneObject& canvas = NewCanvas();
    panelRect = &NewRect("Panel", canvas, {0, 0}, {860, 700});
    SceneObject& panel = panelRect->gameObject();
    Image& bg = panel.AddComponent<Image>();
    bg.sprite = Sprite::FromTexture(panelTex, "panel", {40, 40, 40, 40});
    bg.type = ImageType::Sliced;
    for (int i = 0; i < 3; ++i) {
      SceneObject& star = CreateUIObject("Star", &panel.transform());
      auto* r = star.GetComponent<RectTransform>();
      r->anchoredPosition = {(i - 1) * 200.0f, 120 + (i == 1 ? 30 : 0)};
      r->sizeDelta = {170, 170};
      star.AddComponent<Image>().sprite = Sprite::FromTexture(starTex, "star");
    }
    SceneObject& title = CreateUIObject("Title", &panel.transform());
    auto* tr = title.GetComponent<RectTransform>();
    tr->anchoredPosition = {0, -120};
    tr->sizeDelta = {800, 120};
    Text& t = title.AddComponent<Text>();
    t.SetText("Perfect landing!");
    t.fontSize = 72;
    t.fontStyle = FontStyle::Bold;
    t.color = {0.2f, 0.25f, 0.4f, 1};
    SceneObject& button = CreateUIObject("Settings", &canvas.transform());
    auto* br = button.GetComponent<RectTransform>();
    br->SetAnchors({1, 1}, {1, 1});
    br->pivot = {1, 1};
    br->anchoredPosition = {-40, -40};
    br->sizeDelta = {140, 140};
    button.AddComponent<Image>().sprite = Sprite::FromTexture(iconTex, "settings");
    button.AddComponent<Button>();
  });
  Step();
  Draw();
  // Corners of the sliced panel stay round: the very corner pixel shows the background.
  const auto r = panelRect->screenRect();
  const glm::ivec3 corner = At(r.min + glm::vec2(1, 1)),
                   inside = At(r.center() + glm::vec2(0, -r.size().y * 0.4f));
  EXPECT_LT(corner.r, 120);
  EXPECT_GT(inside.r, 200);
  if (const char* dir = std::getenv("OSTREL_TEST_PICTURES"))
    gl_->renderer->SaveScreenshot(std::string(dir) + "/ui-panel.png");
}

TEST_F(UiRenderTest, WorldDrawerShowsWhatTheSceneCamerasSeeUnderTheCanvases) {
  LoadScene([&] {
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 1, 1};
    cam.transform().SetPosition({0, 0, -5});  // looking along +z at the origin
    // A second camera drawn later over the top half, clearing to green and seeing nothing.
    SceneObject& top = SceneObject::Create("Top Camera");
    Camera& overlay = top.AddComponent<Camera>();
    overlay.depth = 1;
    overlay.rect = {0, 0.75f, 1, 0.25f};
    overlay.clearFlags = CameraClearFlags::SolidColor;
    overlay.backgroundColor = {0, 1, 0, 1};
    overlay.cullingMask = 0;

    auto box = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}, {1, 0, 0, 1}));
    SceneObject& cube = SceneObject::Create("Box");
    cube.AddComponent<MeshRenderer>(box, Material::Create("Unlit"));
    cube.transform().SetPosition({1, 0, 0});  // to the right in a left-handed world

    RectTransform& r = NewRect("Corner", NewCanvas(), {0, 0}, {200, 200});
    r.SetAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.gameObject().AddComponent<Image>().color = {1, 1, 1, 1};
  });
  Step();
  render::Renderer& renderer = *gl_->renderer;
  renderer.BeginFrame(size_);
  render::DrawWorld(renderer, size_);
  glm::ivec2 got;
  ASSERT_TRUE(renderer.ReadPixels(pixels_, got));
  ExpectColor(At({kW / 2.0f, kH / 2.0f}), {0, 0, 255});
  bool redRight = false, redLeft = false;
  for (int x = 0; x < kW; ++x)
    if (At({static_cast<float>(x), kH / 2.0f}) == glm::ivec3(255, 0, 0))
      (x > kW / 2 ? redRight : redLeft) = true;
  EXPECT_TRUE(redRight);
  EXPECT_FALSE(redLeft);
  ExpectColor(At({kW / 2.0f, kH - 5.0f}), {0, 255, 0});
  ExpectColor(At({10, 10}), {255, 255, 255});  // the canvas image over the camera
  ExpectColor(At({60, 10}), {0, 0, 255});      // 200 units at scale 0.25 end at 50 pixels
}

TEST_F(UiRenderTest, ParticlesAddLightWhereTheyAre) {
  LoadScene([&] {
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    cam.transform().SetPosition({0, 0, -5});
    SceneObject& fx = SceneObject::Create("Sparks");
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.playOnStart = false;
    ps.speed = {0, 0};
    ps.size = {1.5f, 1.5f};
    ps.startColor = {1, 0.8f, 0.2f, 1};
    ps.SetSeed(3);
    ps.Emit(1);
    ps.Simulate(0);
  });
  render::Renderer& renderer = *gl_->renderer;
  renderer.BeginFrame(size_);
  render::DrawWorld(renderer, size_);
  glm::ivec2 got;
  ASSERT_TRUE(renderer.ReadPixels(pixels_, got));
  const glm::ivec3 centre = At({kW / 2.0f, kH / 2.0f});
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.r, centre.b + 100);
  ExpectColor(At({5, 5}), {0, 0, 0});
}

}  // namespace ostrel::test
