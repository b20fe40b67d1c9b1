// The main scene "Ostrel": shared pieces first (light, camera, canvas, data), then each part, then
// the links between parts.
#include "content/MainScene.h"

#include "content/AdsPart.h"
#include "content/AudioPart.h"
#include "content/CityPart.h"
#include "content/FeelPart.h"
#include "content/HomePart.h"
#include "content/PromotionPart.h"
#include "content/StackingPart.h"
#include "content/StackingScreens.h"
#include "data/LoadData.h"
#include "platform/Camera.h"
#include "platform/RenderSettings.h"
#include "platform/UI.h"

namespace ostrel {

namespace {
SceneObject& BuildMainCamera() {
  SceneObject& cam = SceneObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  Camera& c = cam.AddComponent<Camera>();
  c.fieldOfView = 50;
  c.farClipPlane = 600;
  cam.transform().SetPosition({0, 30, -40});
  cam.transform().LookAt({0, 0, 0});
  return cam;
}

SceneObject& BuildCanvas() {
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  return canvas;
}
}  // namespace

void BuildMainScene() {
  RenderSettings::Current() = RenderSettings{};
  MainSceneContext ctx;
  // Tables and progress first: every part may read Global when its objects are created.
  SceneObject::Create("LoadData").AddComponent<LoadData>();
  ctx.mainCamera = &BuildMainCamera();
  ctx.canvas = &BuildCanvas();
  BuildAudioPart(ctx);
  BuildAdsPart(ctx);
  BuildCityPart(ctx);
  BuildStackingPart(ctx);
  BuildStackingScreens(ctx);
  BuildHomePart(ctx);
  BuildPromotionPart(ctx);
  BuildFeelPart(ctx);

  for (auto& link : ctx.links) link(ctx);
}

std::vector<std::function<void()>> PrepareMainScene() {
  return {};
}

}  // namespace ostrel
