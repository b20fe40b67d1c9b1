// Renders small scenes through a real GL context from SDL's offscreen driver and checks pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "OffscreenGl.h"
#include "engine/desktop/Window.h"
#include "engine/render/Renderer.h"
#include "platform/App.h"
#include "platform/RenderSettings.h"
#include "platform/SpritePainter.h"

namespace ostrel::test {
using render::CameraView;
using render::ClearMode;
using render::DrawItem;

namespace {

constexpr int kW = 160, kH = 120;

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gl_ = new OffscreenGl();
    if (!gl_->Open(kW, kH)) return;
    window_ = gl_->window.get();
    renderer_ = gl_->renderer.get();
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
    window_ = nullptr;
    renderer_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL context could be created (no display and no offscreen EGL)";
    ASSERT_NE(renderer_, nullptr) << "the renderer's shaders did not build on "
                                  << window_->contextDescription();
    size_ = window_->drawableSize();
    ASSERT_EQ(size_, glm::ivec2(kW, kH));
    RenderSettings::Current() = RenderSettings{};
  }

  // A camera 5 units in front of the origin, looking along +z.
  CameraView Camera(ClearMode clear = ClearMode::SolidColor, glm::vec4 color = {0, 0, 1, 1}) const {
    CameraView c;
    c.position = {0, 0, -5};
    c.view = CameraView::LookAt(c.position, {0, 0, 0});
    c.projection = CameraView::Perspective(60, static_cast<float>(kW) / kH, 0.1f, 100);
    c.clear = clear;
    c.clearColor = color;
    return c;
  }
  // Pixel at x, y counted from the top-left, as in the picture.
  glm::ivec3 Pixel(int x, int y) {
    if (pixels_.empty()) {
      glm::ivec2 size;
      EXPECT_TRUE(renderer_->ReadPixels(pixels_, size));
    }
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * size_.x + x) * 4];
    return {p[0], p[1], p[2]};
  }
  void Frame() {
    pixels_.clear();
    renderer_->BeginFrame(size_);
  }
  // A white square of `side` target pixels at the bottom-left corner, the whole texture on it.
  static std::array<render::UiVertex, 4> CornerQuad(float side) {
    return {{{{0, 0}, {0, 0}, glm::vec4(1)},
             {{0, side}, {0, 1}, glm::vec4(1)},
             {{side, side}, {1, 1}, glm::vec4(1)},
             {{side, 0}, {1, 0}, glm::vec4(1)}}};
  }
  static void ExpectNear(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
  }

  static OffscreenGl* gl_;
  static desktop::Window* window_;
  static render::Renderer* renderer_;
  glm::ivec2 size_{0};
  std::vector<uint8_t> pixels_;
};
OffscreenGl* RendererTest::gl_ = nullptr;
desktop::Window* RendererTest::window_ = nullptr;
render::Renderer* RendererTest::renderer_ = nullptr;

}  // namespace

TEST_F(RendererTest, ColouredBoxCoversTheCentreOverTheClearColour) {
  Mesh box = Mesh::Box({2, 2, 2}, {1, 0, 0, 1});
  Material unlit("Unlit");
  Frame();
  DrawItem item{&box, 0, &unlit};
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {255, 0, 0});
  ExpectNear(Pixel(2, 2), {0, 0, 255});
  ExpectNear(Pixel(kW - 3, kH - 3), {0, 0, 255});
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  EXPECT_EQ(renderer_->stats().triangles, 12);

  // Moved right in the world, the box shows on the right of the picture.
  item.world = glm::translate(glm::mat4(1), glm::vec3(2.5f, 0, 0));
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {0, 0, 255});
  ExpectNear(Pixel(kW * 3 / 4 + 5, kH / 2), {255, 0, 0});
}

// On, a tilted edge blends its pixels; off, every pixel is one colour or the other; left to
// choose, the renderer does without on a software rasterizer, where it triples a frame's cost.
TEST_F(RendererTest, MultisamplingSmoothsEdgesWhenOnAndAutoLeavesItToGraphicsHardware) {
  Mesh box = Mesh::Box({2, 2, 2}, {1, 0, 0, 1});
  Material unlit("Unlit");
  DrawItem item{&box, 0, &unlit, glm::rotate(glm::mat4(1), glm::radians(20.0f), glm::vec3(0, 0, 1))};
  auto blendedPixels = [&](render::Multisampling mode) {
    renderer_->Shutdown();
    EXPECT_TRUE(renderer_->Init(mode));
    Frame();
    renderer_->RenderCamera(Camera(), std::span(&item, 1));
    int blended = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const glm::ivec3 p = Pixel(x, y);
        blended += p.r > 20 && p.b > 20;
      }
    return blended;
  };
  EXPECT_GT(blendedPixels(render::Multisampling::On), 40);
  EXPECT_TRUE(renderer_->multisampled());
  EXPECT_EQ(renderer_->sceneScale(), 1);
  EXPECT_EQ(blendedPixels(render::Multisampling::Off), 0);
  EXPECT_FALSE(renderer_->multisampled());
  EXPECT_EQ(renderer_->sceneScale(), 1);
  blendedPixels(render::Multisampling::Auto);
  const bool software = window_->contextDescription().find("llvmpipe") != std::string::npos;
  EXPECT_EQ(renderer_->multisampled(), !software) << window_->contextDescription();
  // Auto on a software rasterizer draws the scene small instead: filling pixels is its frame.
  EXPECT_EQ(renderer_->sceneScale() < 1, software) << window_->contextDescription();
}

// A scene drawn small is scaled up to the whole frame, and the interface over it still gets every
// pixel: a quad ending on an odd pixel keeps a hard edge.
TEST_F(RendererTest, SmallSceneFillsTheFrameUnderAnInterfaceAtFullResolution) {
  renderer_->Shutdown();
  ASSERT_TRUE(renderer_->Init(render::Multisampling::Auto));
  Mesh box = Mesh::Box({2, 2, 2}, {1, 0, 0, 1});
  Material unlit("Unlit");
  const DrawItem item{&box, 0, &unlit};
  const auto vertices = CornerQuad(41);
  const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  const render::UiBatch batch{nullptr, 0, 6};
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  renderer_->RenderUi(vertices, indices, std::span(&batch, 1));
  glm::ivec2 size;
  ASSERT_TRUE(renderer_->ReadPixels(pixels_, size));
  EXPECT_EQ(size, glm::ivec2(kW, kH));
  ExpectNear(Pixel(kW / 2, kH / 2), {255, 0, 0}, 1);  // the box, in the middle of the frame
  ExpectNear(Pixel(kW - 1, 0), {0, 0, 255}, 1);       // the clear colour, up to the corner
  // The quad's last column and row, and the scene right past them, unblended.
  ExpectNear(Pixel(40, kH - 41), {255, 255, 255}, 0);
  ExpectNear(Pixel(41, kH - 20), {0, 0, 255}, 0);
  ExpectNear(Pixel(20, kH - 42), {0, 0, 255}, 0);

  // Scaled up the right way round: a box up and to the right stays there.
  const DrawItem moved{&box, 0, &unlit, glm::translate(glm::mat4(1), glm::vec3(2.5f, 1.5f, 0))};
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&moved, 1));
  ExpectNear(Pixel(kW * 3 / 4 + 5, kH / 4), {255, 0, 0}, 1);
  ExpectNear(Pixel(kW / 4, kH * 3 / 4), {0, 0, 255}, 1);
}

// Scaled up twice over with linear filtering, centred on the pixels: a hard edge of the small scene
// becomes two pixels of three-to-one mixes, not a half-and-half (shifted) or none (nearest).
TEST_F(RendererTest, ASmallSceneIsScaledUpWithLinearFilteringCentredOnThePixels) {
  renderer_->Shutdown();
  ASSERT_TRUE(renderer_->Init(render::Multisampling::Auto));
  Frame();
  if (renderer_->sceneScale() != 0.5f) GTEST_SKIP() << "the scene is drawn at full size here";
  Mesh box = Mesh::Box({2, 2, 2}, {1, 0, 0, 1});
  Material unlit("Unlit");
  const DrawItem item{&box, 0, &unlit};
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  std::vector<int> mixed;  // the red of every pixel between the blue and the box, left to right
  for (int x = 0; x < kW / 2; ++x)
    if (const int red = Pixel(x, kH / 2).r; red > 3 && red < 252) mixed.push_back(red);
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_NEAR(mixed[0], 64, 2);
  EXPECT_NEAR(mixed[1], 191, 2);
}

// A camera is left out when a later one paints every pixel of its viewport (a clear or the sky).
TEST(HiddenByLaterCamera, OnlyALaterCameraThatPaintsAllOfTheViewportHidesIt) {
  struct Case {
    const char* name;
    ClearMode laterClear;
    glm::vec4 earlierViewport, laterViewport;
    bool hidden;
  };
  const glm::vec4 whole{0, 0, 1, 1}, left{0, 0, 0.5f, 1};
  const Case cases[] = {
      {"sky over all", ClearMode::Sky, whole, whole, true},
      {"colour over all", ClearMode::SolidColor, whole, whole, true},
      {"depth only", ClearMode::DepthOnly, whole, whole, false},
      {"nothing cleared", ClearMode::Nothing, whole, whole, false},
      {"half over all", ClearMode::Sky, whole, left, false},
      {"all over half", ClearMode::Sky, left, whole, true},
      {"same pixels after rounding", ClearMode::Sky, left, {0.001f, 0, 0.5f, 1}, true},
      {"two pixels short", ClearMode::Sky, left, {0.01f, 0, 0.5f, 1}, false},
  };
  for (const Case& c : cases) {
    CameraView views[2];
    views[0].viewport = c.earlierViewport;
    views[1].viewport = c.laterViewport;
    views[1].clear = c.laterClear;
    EXPECT_EQ(render::HiddenByLaterCamera(views, 0, {kW, kH}), c.hidden) << c.name;
    EXPECT_FALSE(render::HiddenByLaterCamera(views, 1, {kW, kH})) << c.name << ": nothing after the last";
  }
}

TEST_F(RendererTest, LitFacesAreShadedByTheLightAndFogAndColourPropertiesApply) {
  RenderSettings& env = RenderSettings::Current();
  env.fog = false;
  env.lightDirection = {0, 0, 1};  // shining straight at the face the camera sees
  env.lightColor = glm::vec3(1);
  env.lightIntensity = 0.5f;
  env.ambientSky = env.ambientGround = glm::vec3(0.25f);
  Mesh box = Mesh::Box({2, 2, 2});
  Material lit("Lit");
  lit.SetColor({0.8f, 0.4f, 0.2f, 1});
  Frame();
  DrawItem item{&box, 0, &lit};
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  // (ambient 0.25 + 0.5 direct) x colour.
  ExpectNear(Pixel(kW / 2, kH / 2), {153, 77, 38});

  env.lightDirection = {0, 0, -1};  // from behind: ambient only
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {51, 26, 13});

  // Saturation 0 greys towards the brightest channel; value scales brightness.
  Material adjusted("Unlit");
  adjusted.SetColor({0.8f, 0.4f, 0.2f, 1});
  adjusted.SetFloat("_saturation", 0);
  adjusted.SetFloat("_value", 0.5f);
  item.material = &adjusted;
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {102, 102, 102});

  // Far away, fog takes the colour over completely.
  env.fog = true;
  env.fogColor = {0, 1, 0};
  env.fogStart = 1;
  env.fogEnd = 3;
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {0, 255, 0});
}

TEST_F(RendererTest, TransparentItemsBlendBackToFrontAfterOpaqueOnes) {
  Mesh quad = Mesh::Quad({20, 20});
  Material opaque("Unlit"), glass("Unlit"), glow("Unlit");
  opaque.SetColor({1, 0, 0, 1});
  glass.SetColor({1, 1, 1, 0.5f});
  glass.SetRenderQueue(RenderQueue::Transparent);
  glow.SetColor({0, 0, 1, 0.5f});
  glow.SetRenderQueue(RenderQueue::Transparent);
  glow.blendMode = BlendMode::Additive;
  // Listed front-most first: the renderer must still draw the far red wall first.
  DrawItem items[] = {
      {&quad, 0, &glass, glm::translate(glm::mat4(1), glm::vec3(0, 0, -1))},
      {&quad, 0, &opaque, glm::translate(glm::mat4(1), glm::vec3(0, 0, 2))},
  };
  Frame();
  renderer_->RenderCamera(Camera(ClearMode::SolidColor, {0, 0, 0, 1}), items);
  ExpectNear(Pixel(kW / 2, kH / 2), {255, 128, 128});

  items[0].material = &glow;
  Frame();
  renderer_->RenderCamera(Camera(ClearMode::SolidColor, {0, 0, 0, 1}), items);
  ExpectNear(Pixel(kW / 2, kH / 2), {255, 0, 128});
}

TEST_F(RendererTest, CamerasDrawInDepthOrderInTheirViewportsAndHonourTheirMasks) {
  Mesh box = Mesh::Box({2, 2, 2});
  Material white("Unlit");
  DrawItem item{&box, 0, &white};
  item.layer = 5;

  CameraView sky = Camera(ClearMode::Sky);
  sky.depth = 0;
  sky.cullingMask = ~(1u << 5);  // does not see layer 5
  CameraView right = Camera(ClearMode::SolidColor, {0, 1, 0, 1});
  right.viewport = {0.5f, 0, 0.5f, 1};
  right.projection = CameraView::Perspective(60, 0.5f * kW / kH, 0.1f, 100);
  right.depth = 1;
  RenderSettings& env = RenderSettings::Current();
  env.skyTop = {0, 0, 1};
  env.skyHorizon = {1, 1, 1};
  env.sunGlow = 0;

  Frame();
  // Depth order is the renderer's job when it gets all cameras at once; the frame loop passes
  // them sorted, as here.
  renderer_->RenderCamera(sky, std::span(&item, 1));
  renderer_->RenderCamera(right, std::span(&item, 1));
  // Left half: sky only (the box is masked out), bluer at the top than in the middle.
  const glm::ivec3 top = Pixel(kW / 4, 1), middle = Pixel(kW / 4, kH / 2);
  EXPECT_LT(top.r, middle.r - 20);
  EXPECT_GT(top.b, 200);
  // Right half: the second camera's clear colour with the box in the middle of its viewport.
  ExpectNear(Pixel(kW - 2, 2), {0, 255, 0});
  ExpectNear(Pixel(kW * 3 / 4, kH / 2), {255, 255, 255});
}

TEST_F(RendererTest, UiQuadsDrawTexturedOverTheSceneAndScreenshotsArePng) {
  auto circle = std::make_shared<Texture>(32, 32);
  SpritePainter(*circle).FillCircle({16, 16}, 14, {1, 1, 0, 1});
  // A 40 x 40 pixel quad at the bottom-left corner: in picture rows, the bottom 40.
  const auto vertices = CornerQuad(40);
  const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  const render::UiBatch batch{circle.get(), 0, 6};
  Frame();
  renderer_->RenderCamera(Camera(ClearMode::SolidColor, {0, 0, 0, 1}), {});
  renderer_->RenderUi(vertices, indices, std::span(&batch, 1));
  ExpectNear(Pixel(20, kH - 20), {255, 255, 0});  // centre of the circle
  ExpectNear(Pixel(1, kH - 1), {0, 0, 0});        // outside the circle, inside the quad
  ExpectNear(Pixel(60, kH - 20), {0, 0, 0});      // outside the quad

  const std::string path = (std::filesystem::temp_directory_path() / "ostrel-render-test.png").string();
  ASSERT_TRUE(renderer_->SaveScreenshot(path));
  std::ifstream png(path, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(path);
}

// A plain texture may be sampled nearest (the same pixels); once it has two colours it must be
// filtered again, or magnified pictures turn blocky.
TEST_F(RendererTest, TextureThatGainsASecondColourIsFilteredAgain) {
  auto texture = std::make_shared<Texture>(2, 2, glm::u8vec4(255, 255, 255, 255));
  texture->filter = TextureFilter::Linear;
  const auto vertices = CornerQuad(100);
  const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  const render::UiBatch batch{texture.get(), 0, 6};
  auto draw = [&] {
    Frame();
    renderer_->RenderCamera(Camera(ClearMode::SolidColor, {0, 0, 0, 1}), {});
    renderer_->RenderUi(vertices, indices, std::span(&batch, 1));
  };
  draw();
  ExpectNear(Pixel(25, kH - 50), {255, 255, 255});
  ExpectNear(Pixel(75, kH - 50), {255, 255, 255});

  // Left column black: the middle of the quad lies between the two texel centres.
  texture->SetPixel(0, 0, {0, 0, 0, 255});
  texture->SetPixel(0, 1, {0, 0, 0, 255});
  draw();
  ExpectNear(Pixel(10, kH - 50), {0, 0, 0});
  ExpectNear(Pixel(50, kH - 50), {128, 128, 128}, 12);
  ExpectNear(Pixel(90, kH - 50), {255, 255, 255});
}

TEST_F(RendererTest, ChangedMeshesAndTexturesAreUploadedAgain) {
  Mesh box = Mesh::Box({2, 2, 2}, {1, 0, 0, 1});
  auto texture = std::make_shared<Texture>(2, 2, glm::u8vec4(255, 255, 255, 255));
  Material m("Unlit");
  m.SetMainTexture(texture);
  DrawItem item{&box, 0, &m};
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {255, 0, 0});

  box.Paint({0, 1, 0, 1});
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {0, 255, 0});

  texture->Reset(2, 2, {128, 128, 128, 255});
  Frame();
  renderer_->RenderCamera(Camera(), std::span(&item, 1));
  ExpectNear(Pixel(kW / 2, kH / 2), {0, 128, 0});
}

// The look the game is after: an island in a sea under the sky, low-poly towers with lit windows
// and soft blob shadows. Set OSTREL_TEST_PICTURES=DIR to look at the picture.
TEST_F(RendererTest, IslandSceneShowsSkyAboveTheSeaAndLitTowers) {
  Mesh sea = Mesh::Plane({400, 400}, {1, 1}, {0.18f, 0.58f, 0.78f, 1});
  Mesh sand = Mesh::Cylinder(6.5f, 0.8f, 14, {0.96f, 0.86f, 0.62f, 1});
  Mesh grass = Mesh::Cylinder(5.6f, 0.3f, 14, {0.48f, 0.78f, 0.36f, 1});
  // A tower: body in one submesh, window panes in a second one drawn with a glowing material.
  Mesh tower = Mesh::BevelledBox({1.4f, 3, 1.4f}, 0.12f, {0.93f, 0.42f, 0.38f, 1});
  Mesh panes;
  for (int floor = 0; floor < 5; ++floor)
    for (int col = 0; col < 2; ++col) {
      const glm::vec3 at((col - 0.5f) * 0.6f, -1.1f + floor * 0.55f, -0.71f);
      panes.Append(Mesh::Quad({0.32f, 0.3f}, {1.0f, 0.9f, 0.55f, 1}), glm::translate(glm::mat4(1), at));
    }
  tower.Append(panes, glm::mat4(1), true);
  Mesh roof = Mesh::Cone(1.1f, 0.9f, 4, {0.35f, 0.38f, 0.5f, 1});
  auto blob = std::make_shared<Texture>(64, 64);
  SpritePainter(*blob).FillSoftCircle({32, 32}, 31, 0.2f, {0, 0, 0, 1});
  Mesh shadowQuad = Mesh::Quad({2.6f, 2.6f});

  Material lit("Lit"), windows("Lit"), water("Lit"), shadow("Unlit");
  windows.SetFloat("_Emission", 0.85f);
  water.SetFloat("_value", 1.05f);
  shadow.SetMainTexture(blob);
  shadow.SetColor({1, 1, 1, 0.35f});
  shadow.SetRenderQueue(RenderQueue::Transparent);

  std::vector<DrawItem> items;
  items.push_back({&sea, 0, &water});
  items.push_back({&sand, 0, &lit, glm::translate(glm::mat4(1), glm::vec3(0, 0.2f, 0))});
  items.push_back({&grass, 0, &lit, glm::translate(glm::mat4(1), glm::vec3(0, 0.7f, 0))});
  const glm::vec3 spots[] = {{-2.2f, 0, 0.5f}, {0.4f, 0, 1.8f}, {2.4f, 0, -0.6f}};
  const glm::mat4 flat = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0));
  for (glm::vec3 s : spots) {
    const glm::mat4 base = glm::translate(glm::mat4(1), s + glm::vec3(0, 2.35f, 0));
    items.push_back({&tower, 0, &lit, base});
    items.push_back({&tower, 1, &windows, base});
    items.push_back({&roof, 0, &lit, glm::translate(base, glm::vec3(0, 1.95f, 0))});
    items.push_back(
        {&shadowQuad, 0, &shadow, glm::translate(glm::mat4(1), s + glm::vec3(0.3f, 0.87f, 0.3f)) * flat});
  }
  CameraView camera = Camera(ClearMode::Sky);
  camera.position = {0, 7, -15};
  camera.view = CameraView::LookAt(camera.position, {0, 1.5f, 0});
  Frame();
  renderer_->RenderCamera(camera, items);

  const glm::ivec3 sky = Pixel(kW / 2, 2), water_ = Pixel(4, kH - 4), middle = Pixel(kW / 2, kH / 2);
  EXPECT_GT(sky.b, sky.r);             // a blue sky at the top
  EXPECT_GT(water_.b, water_.r + 40);  // sea at the bottom corner
  EXPECT_NE(middle, sky);              // the island fills the middle
  if (const char* dir = std::getenv("OSTREL_TEST_PICTURES"))
    renderer_->SaveScreenshot(std::string(dir) + "/island.png");
}

// Phones have GLES 3.0: the same shaders and passes must work on such a context.
TEST(RendererOnGles, DrawsTheSameBoxOnAGlesContext) {
  OffscreenGl gl;
  if (!gl.Open(64, 64, true))
    GTEST_SKIP() << "no GL context could be created (no display and no offscreen EGL)";
  if (!gl.window->isGLES())
    GTEST_SKIP() << "the driver gave no GLES context: " << gl.window->contextDescription();
  ASSERT_TRUE(gl.renderer) << "shaders failed on " << gl.window->contextDescription();
  Mesh box = Mesh::Box({2, 2, 2}, {1, 0, 0, 1});
  Material lit("Lit");
  CameraView c;
  c.position = {0, 0, -5};
  c.view = CameraView::LookAt(c.position, {0, 0, 0});
  c.projection = CameraView::Perspective(60, 1, 0.1f, 100);
  const glm::ivec2 size = gl.window->drawableSize();
  gl.renderer->BeginFrame(size);
  DrawItem item{&box, 0, &lit};
  gl.renderer->RenderCamera(c, std::span(&item, 1));
  std::vector<uint8_t> px;
  glm::ivec2 got;
  ASSERT_TRUE(gl.renderer->ReadPixels(px, got));
  const uint8_t* centre = &px[(static_cast<size_t>(got.y / 2) * got.x + got.x / 2) * 4];
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[2], 60);
  const uint8_t* corner = &px[4];  // the sky
  EXPECT_GT(corner[2], corner[0]);
}

}  // namespace ostrel::test
