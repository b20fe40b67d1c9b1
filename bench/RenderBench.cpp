// Drawing cost of a frame shaped like the game's: a city of a few hundred mesh renderers under one
// camera, a screen of panels, icons and texts, and a particle burst. Reports the CPU time of the
// UI draw list, the scene gather and the particle step, plus a full GL frame when a context can be
// had (offscreen driver), with the heap allocations each makes once warmed up (goal: none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/desktop/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawer.h"
#include "engine/ui/UiSystem.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/SpritePainter.h"
#include "platform/UI.h"

namespace {
using namespace ostrel;

ParticleSystem* g_particles = nullptr;

void BuildScene() {
  World::Reset();
  InputFeed::SetScreenSize({540, 960});
  SceneObject& cam = SceneObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.transform().SetPosition({15, 20, -10});
  cam.transform().LookAt({15, 0, 15});

  auto tower = std::make_shared<Mesh>(Mesh::BevelledBox({1.4f, 3, 1.4f}, 0.1f));
  tower->Append(Mesh::Quad({0.3f, 0.3f}), glm::mat4(1), true);
  auto ground = std::make_shared<Mesh>(Mesh::Box({2.8f, 0.3f, 2.8f}));
  auto body = Material::Create("Lit"), windows = Material::Create("Lit");
  windows->SetFloat("_Emission", 0.8f);
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z) {
      SceneObject& cell = SceneObject::Create("Cell");
      cell.transform().SetPosition({x * 3.0f, 0, z * 3.0f});
      cell.AddComponent<MeshRenderer>(ground, body);
      if ((x + z) % 2 == 0) {
        SceneObject& t = SceneObject::Create("Tower", &cell.transform());
        t.transform().SetLocalPosition({0, 1.6f, 0});
        t.AddComponent<MeshRenderer>(tower, body).SetMaterials({body, windows});
      }
    }
  SceneObject& fx = SceneObject::Create("Dust");
  g_particles = &fx.AddComponent<ParticleSystem>();
  g_particles->rate = 60;
  g_particles->SetSeed(1);

  auto panelTex = std::make_shared<Texture>(128, 128);
  SpritePainter(*panelTex).FillRoundedRect({8, 8}, {120, 120}, 24, {1, 1, 1, 1});
  auto panel = Sprite::FromTexture(panelTex, "panel", {32, 32, 32, 32});
  auto iconTex = std::make_shared<Texture>(96, 96);
  SpritePainter(*iconTex).DrawIcon(Icon::Pause, {48, 48}, 80, {1, 1, 1, 1});
  auto icon = Sprite::FromTexture(iconTex, "pause");
  SceneObject& canvas = CreateUIObject("Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    SceneObject& p = CreateUIObject("Panel", &canvas.transform());
    auto* r = p.GetComponent<RectTransform>();
    r->anchoredPosition = {0, 800 - i * 140.0f};
    r->sizeDelta = {900, 120};
    Image& img = p.AddComponent<Image>();
    img.sprite = panel;
    img.type = ImageType::Sliced;
    SceneObject& b = CreateUIObject("Icon", &p.transform());
    b.GetComponent<RectTransform>()->anchoredPosition = {-380, 0};
    b.GetComponent<RectTransform>()->sizeDelta = {96, 96};
    b.AddComponent<Image>().sprite = icon;
    b.AddComponent<Button>();
    SceneObject& t = CreateUIObject("Label", &p.transform());
    t.GetComponent<RectTransform>()->sizeDelta = {600, 100};
    t.AddComponent<Text>().SetText("Population 12345 / Mission " + std::to_string(i));
  }
  World::Get().Frame(1.0f / 60);
}

template <class Fn>
void Measure(benchmark::State& state, Fn&& fn) {
  for (int i = 0; i < 5; ++i) fn();  // warm up: buffers reach their size, glyphs are in the atlas
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    fn();
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs/iter"] = static_cast<double>(allocations) / std::max<int64_t>(state.iterations(), 1);
}

void BM_UiDrawList(benchmark::State& state) {
  BuildScene();
  ui::DrawList list;
  Measure(state, [&] {
    ui::BuildDrawList(list);
    benchmark::DoNotOptimize(list.vertices.data());
  });
  state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
}
BENCHMARK(BM_UiDrawList);

void BM_SceneGather(benchmark::State& state) {
  BuildScene();
  render::Renderer renderer;  // no GL needed to gather
  std::vector<render::DrawItem> items;
  const render::CameraView view = render::ViewOf(*Camera::main());
  Measure(state, [&] {
    renderer.GatherScene(view, items);
    benchmark::DoNotOptimize(items.data());
  });
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_SceneGather);

void BM_ParticleStep(benchmark::State& state) {
  BuildScene();
  for (int i = 0; i < 120; ++i) g_particles->Simulate(1.0f / 60);  // reach a steady count
  Measure(state, [&] { g_particles->Simulate(1.0f / 60); });
  state.counters["particles"] = g_particles->particleCount();
}
BENCHMARK(BM_ParticleStep);

// A whole frame through GL on the offscreen driver (llvmpipe: CPU rendering, so the time is
// mostly rasterisation; the allocation count is the point).
void BM_GlFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string runtime = (std::filesystem::temp_directory_path() / "ostrel-render-bench").string();
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
  desktop::Window window;
  desktop::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  render::Renderer renderer;
  if (!window.Create(options) || !renderer.Init()) {
    state.SkipWithError("no GL context");
    return;
  }
  BuildScene();
  const glm::ivec2 size = window.drawableSize();
  Measure(state, [&] {
    renderer.BeginFrame(size);
    render::DrawWorld(renderer, size);
  });
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  renderer.Shutdown();
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
