#include "content/CityPart.h"

#include <algorithm>
#include <string>

#include "city/AreaManager.h"
#include "city/BuildDataMgr.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "content/CityEffects.h"
#include "content/CityIsland.h"
#include "content/CityLayout.h"
#include "content/CityLife.h"
#include "content/CityMaterials.h"
#include "content/CityScreen.h"
#include "content/CitySprites.h"
#include "content/CityTowers.h"
#include "content/SceneLookup.h"
#include "flow/Z_GameManager.h"
#include "home/StartPanel.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/RenderSettings.h"
#include "platform/StaticBatch.h"

namespace ostrel {

namespace {

using city::kCellStep;

// The home screen's marker and the three district views it flies to.
void BuildCameraViews(MainSceneContext& ctx, Transform& parent) {
  SceneObject& views = SceneObject::Create("CameraViews", &parent);
  SceneObject& home = SceneObject::Create("HomeView", &views.transform());
  // High and far enough back that the three open districts fit a portrait screen.
  home.transform().SetPosition({-2, 118, -110});
  home.transform().LookAt({-2, 0, -8});
  ctx.shared.homeView = &home;
  for (int d = 1; d <= 3; ++d) {
    SceneObject& view = SceneObject::Create("DistrictView" + std::to_string(d), &views.transform());
    const glm::vec3 c = DistrictCentre(d);
    // Far enough back that a tower hovering over the top row stays in view.
    view.transform().SetPosition(c + glm::vec3(0, 36, -50));
    view.transform().LookAt(c + glm::vec3(0, 7, 0));
    ctx.shared.districtViews[d - 1] = &view;
  }
}

SceneObject& BuildGrid(Transform& district, const AreaManager& area, int d) {
  const auto& mask = area.AreaMap(d);
  const int n = std::ssize(mask);
  SceneObject& grid = SceneObject::Create("BuildArea" + std::to_string(d), &district);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      SceneObject& cell = SceneObject::Create("Cell" + std::to_string(i * n + j), &grid.transform());
      cell.SetLayer(Q_GameManager::kCellLayer);
      cell.transform().SetLocalPosition(
          {(j - (n - 1) / 2.0f) * kCellStep, city::kCellHeight, -(i - (n - 1) / 2.0f) * kCellStep});
      cell.transform().SetLocalEulerAngles(city::kCellEuler);
      cell.transform().SetLocalScale(glm::vec3(city::kCellScale));
      // In cell space: 5 x 5 world units across, one deep.
      cell.AddComponent<BoxCollider>().size = glm::vec3(kCellStep - 1, kCellStep - 1, 1) / city::kCellScale;
      cell.AddComponent<AreaItem>();
    }
  return grid;
}

void FillModels(ResManager& res) {
  // Model list per colour type: 1 -> Type1, 2 -> Type4, 3 -> Type3, 4 -> Type2.
  std::vector<Prefab>* lists[5] = {nullptr, &res.Type1BuildList, &res.Type4BuildList, &res.Type3BuildList,
                                   &res.Type2BuildList};
  for (int type = 1; type <= 4; ++type)
    for (int model = 0; model < 5; ++model) lists[type]->push_back(city::TowerTemplate(type, model));
  for (int k = 0; k < 4; ++k) res.canBuidEffectList.push_back(city::MarkerTemplate(k));
  res.PerfectFloorEffects = city::PerfectEffectTemplate();
  res.MatAlphas = {city::Materials().fadeBody, city::Materials().fadeWindows};
  for (int d = 1; d <= 5; ++d) res.missionStreetSprites.push_back(citysprites::StreetPicture(d));
}

}  // namespace

glm::vec3 DistrictCentre(int district) {
  static const glm::vec3 kCentres[5] = {{-30, 0, -22}, {26, 0, -22}, {0, 0, 16}, {-44, 0, 40}, {40, 0, 38}};
  return kCentres[(district >= 1 && district <= 5 ? district : 1) - 1];
}

void BuildCityPart(MainSceneContext& ctx) {
  // The home view sees the whole island from far off: the fog starts beyond its nearest shore.
  RenderSettings& look = RenderSettings::Current();
  look.fogStart = std::max(look.fogStart, 120.0f);
  look.fogEnd = std::max(look.fogEnd, 420.0f);
  // The island: land, sea and the district grids with their towers, also the stacking backdrop.
  SceneObject& map = SceneObject::Create("IslandMap");
  // Dozens of different tower models and the ground pieces: merged, they draw in a few calls.
  map.AddComponent<StaticBatch>();
  city::BuildIsland(map.transform());

  // The city proper, hidden while the stacking game runs.
  SceneObject& scene = SceneObject::Create("CityScene");
  SceneObject& areaObj = SceneObject::Create("AreaManager", &scene.transform());
  AreaManager& area = areaObj.AddComponent<AreaManager>();
  city::CityMaterials& mats = city::Materials();
  AreaManager::Mats* streetMats[5] = {&area.street1Mats, &area.street2Mats, &area.street3Mats,
                                      &area.street4Mats, &area.street5Mats};
  for (int d = 1; d <= 5; ++d) {
    SceneObject& district = SceneObject::Create("District" + std::to_string(d), &map.transform());
    district.transform().SetPosition(DistrictCentre(d));
    city::BuildDistrictGround(district.transform(), area.AreaMap(d), d);
    SceneObject& grid = BuildGrid(district.transform(), area, d);
    area.BuildArea.push_back(&grid);
    *streetMats[d - 1] = {mats.district[d - 1]};

    const int n = std::ssize(area.AreaMap(d));
    SceneObject& glow = city::BuildDistrictHighlight(scene.transform(), n, {1.0f, 0.92f, 0.55f, 0.22f});
    glow.SetName("StreetEffect" + std::to_string(d));
    glow.transform().SetPosition(DistrictCentre(d));
    area.StreetEffects.push_back(&glow);
    // Only the districts of the home view are ever opened; the later ones stay dark.
    if (d > 3) glow.SetActive(false);
    if (d <= 3) {
      // The home screen's tap target for the district.
      SceneObject& tap = SceneObject::Create("Area0" + std::to_string(d), &scene.transform());
      tap.SetTag("Area0" + std::to_string(d));
      tap.transform().SetPosition(DistrictCentre(d) + glm::vec3(0, 2, 0));
      BoxCollider& box = tap.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {n * kCellStep + 3, 4, n * kCellStep + 3};
    }
  }
  // Districts 4 and 5 are not open in this version: they always show their waiting look.
  for (auto* later : {&area.street4Mats, &area.street5Mats})
    for (auto& m : *later) {
      m->SetFloat("_saturation", 0.35f);
      m->SetFloat("_value", 1.1f);
    }

  SceneObject& resObj = SceneObject::Create("ResManager", &scene.transform());
  FillModels(resObj.AddComponent<ResManager>());
  SceneObject::Create("BuildDataMgr", &scene.transform()).AddComponent<BuildDataMgr>();
  SceneObject& gameObj = SceneObject::Create("Q_GameManager", &scene.transform());
  Q_GameManager& game = gameObj.AddComponent<Q_GameManager>();
  game.Q_Scene = &scene;
  game.PlaceEffect = city::PlaceEffectTemplate();
  if (ctx.mainCamera) game.MainCamera = ctx.mainCamera->GetComponent<Camera>();
  BuildCameraViews(ctx, scene.transform());

  // Street dressings: boats round the island in the city view, balloons behind the stacking plot.
  SceneObject& startStreet = SceneObject::Create("startStreet", &map.transform());
  city::BuildBoats(startStreet.transform());
  city::BuildCityLife(startStreet.transform());
  SceneObject& playingStreet = SceneObject::Create("playingStreet");
  city::BuildBalloons(playingStreet.transform());
  playingStreet.SetActive(false);
  ctx.shared.startStreet = &startStreet;
  ctx.shared.playingStreet = &playingStreet;
  // Where the island lies while a tower of each district is stacked: the stacking plot (at the
  // world's origin) comes to a free spot in front of that district, a little below the plot's
  // ground, so the district rises behind the tower and no cell is in the way of a falling floor.
  static const glm::vec2 kPlots[5] = {{-30, -84}, {26, -84}, {0, -40}, {-44, 4}, {40, 1}};
  for (int d = 1; d <= 5; ++d) {
    SceneObject& place = SceneObject::Create("setMapPos" + std::to_string(d));
    place.transform().SetPosition({-kPlots[d - 1].x, -1.0f, -kPlots[d - 1].y});
    ctx.shared.stackingPlaces.push_back(&place);
  }

  UIManager& ui = BuildCityScreen(ctx);

  ctx.shared.map = &map;
  ctx.shared.cityScene = &scene;
  for (auto& m : mats.district) ctx.shared.districtMaterials.push_back(m);

  Ref<UIManager> uiRef = &ui;
  Ref<SceneObject> mapRef = &map;
  ctx.links.push_back([uiRef, mapRef](MainSceneContext& c) {
    if (!uiRef) return;
    if (!uiRef->UIStartPanel) {
      StartPanel* home = c.shared.startPanel;
      uiRef->UIStartPanel = home ? home : FindInScene<StartPanel>();
    }
    Z_GameManager* flow = FindInScene<Z_GameManager>();
    uiRef->jorvScene = flow;
    if (!flow) return;
    if (!flow->mapPos && mapRef) flow->mapPos = &mapRef->transform();
    if (flow->sceneMaterial.empty()) flow->sceneMaterial = c.shared.districtMaterials;
  });
}

}  // namespace ostrel
