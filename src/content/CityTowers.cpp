#include "content/CityTowers.h"

#include <algorithm>
#include <array>

#include "city/FloorMode.h"
#include "content/CityLayout.h"
#include "content/CityMaterials.h"
#include "content/CityShapes.h"
#include "content/CityTowerFloors.h"
#include "platform/LodGroup.h"
#include "platform/MeshRenderer.h"

namespace ostrel::city {

namespace {

using towers::FloorKind;
using towers::MeshPart;

constexpr int kModels = 5;
constexpr glm::vec4 kScaffold{0.98f, 0.74f, 0.16f, 1};

int VisibleFloors(int colorType) {
  static constexpr int kFloors[4] = {6, 4, 4, 5};
  return kFloors[std::clamp(colorType, 1, 4) - 1];
}

std::shared_ptr<const Mesh> BuildTower(int colorType, int model, TowerDetail detail) {
  const float H = towers::kFloorHeight;
  const float D = towers::kFloorDepth;
  const float W = towers::kFloorWidth;
  const towers::Palette& palette = towers::TowerPalette(colorType);
  std::vector<FloorKind> floors = {FloorKind::Ground};
  const int middles = model == 0 ? std::max(1, VisibleFloors(colorType) - 3)
                                 : VisibleFloors(colorType) - (model == 4 ? 3 : 2);
  for (int i = 0; i < middles; ++i) floors.push_back(i % 2 ? FloorKind::MiddleB : FloorKind::MiddleA);
  switch (model) {
    case 0:
      break;
    case 1:
      floors.push_back(FloorKind::MiddleA);
      break;
    case 2:
      floors.push_back(FloorKind::PlainRoof);
      break;
    case 3:
      floors.push_back(FloorKind::BestRoof);
      break;
    default:
      floors.push_back(FloorKind::Gallery);
      floors.push_back(FloorKind::BestRoof);
      break;
  }
  // Kept between towers: built into one after another, it stops growing after the first few.
  static TowerSheets& sheets = *new TowerSheets;
  sheets.body.Clear();
  sheets.windows.Clear();
  sheets.farWalls = {};
  for (size_t i = 0; i < floors.size(); ++i)
    AddCityFloor(sheets, colorType, floors[i], (i + 0.5f) * H, detail);
  FinishCityFloors(sheets);
  std::vector<MeshPart> extra;
  // A big emblem on the second floor: the colour is never the only sign of the type.
  FrontSymbol(extra, colorType, {0, 1.5f * H + 0.1f, -D / 2 - 0.17f}, 0.85f, palette.bodyDark, kWhite);
  AddParts(sheets.body, extra);
  const float top = floors.size() * H;
  if (model == 0) {
    // Scaffolding and a small crane: this tower was never finished. From afar, fronts only.
    const bool far = detail == TowerDetail::Far;
    for (float x : {-W / 2 - 0.25f, W / 2 + 0.25f})
      for (float z : {-D / 2 - 0.25f, D / 2 + 0.25f})
        AddBlock(sheets.body, {0.14f, top + 1.6f, 0.14f}, {x, (top + 1.6f) / 2, z}, kScaffold,
                 far ? kFrontFace : kFrontFace | (x < 0 ? kLeftFace : kRightFace));
    // The bars behind the tower show only their fronts, over the roof and past its sides.
    for (float y : {top - 1.2f, top + 0.2f, top + 1.4f}) {
      AddBlock(sheets.body, {W + 0.64f, 0.12f, 0.12f}, {0, y, -D / 2 - 0.25f}, kScaffold,
               far ? kFrontFace : kFrontFace | kTopFace);
      AddFront(sheets.body, {W + 0.64f, 0.12f}, {0, y, D / 2 + 0.19f}, kScaffold);
    }
    AddBlock(sheets.body, {0.3f, 3.2f, 0.3f}, {W / 2 - 0.4f, top + 1.6f, 0.6f}, kScaffold,
             far ? kFrontFace : kFrontFace | kSideFaces);
    AddBlock(sheets.body, {4.2f, 0.26f, 0.26f}, {W / 2 - 1.4f, top + 3.1f, 0.6f}, kScaffold,
             far ? kFrontFace : kFrontFace | kTopFace);
    AddFront(sheets.body, {0.05f, 1.4f}, {-0.6f, top + 2.35f, 0.575f}, {0.3f, 0.3f, 0.3f, 1});
  }
  if (model == 2) {
    // Three golden stars over the roof edge.
    std::vector<MeshPart> stars;
    for (int s = 0; s < 3; ++s)
      UprightSymbol(stars, 4, {(s - 1) * 0.9f, top + 0.45f + (s == 1 ? 0.25f : 0), -D / 2 - 0.2f}, 0.35f,
                    kGold);
    AddParts(sheets.body, stars);
  }
  const glm::mat4 shrink = glm::scale(glm::mat4(1), glm::vec3(kTowerScale));
  const Mesh::Part both[2] = {{&sheets.body, shrink}, {&sheets.windows, shrink}};
  return std::make_shared<const Mesh>(Mesh::Combine(both, false));
}

std::shared_ptr<const Mesh> TowerMesh(int colorType, int model, TowerDetail detail) {
  // Every model at the first call (a tower in hand, or the home view of a built town): the towers
  // placed later then build nothing in play.
  static const auto meshes = [] {
    std::array<std::array<std::array<std::shared_ptr<const Mesh>, 2>, kModels>, 4> all;
    for (int type = 1; type <= 4; ++type)
      for (int m = 0; m < kModels; ++m)
        for (TowerDetail d : {TowerDetail::Near, TowerDetail::Far})
          all[type - 1][m][static_cast<int>(d)] = BuildTower(type, m, d);
    return all;
  }();
  return meshes[std::clamp(colorType, 1, 4) - 1][std::clamp(model, 0, kModels - 1)][static_cast<int>(detail)];
}

}  // namespace

Prefab TowerTemplate(int colorType, int model) {
  std::string name = "Tower" + std::to_string(colorType) + "-" + std::to_string(model);
  return Prefab(name, [name, colorType, model]() -> SceneObject& {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<MeshRenderer>(TowerMesh(colorType, model, TowerDetail::Near), towers::SurfaceMaterial());
    // Below that size the details would be a pixel or less (the home view shows them all so).
    o.AddComponent<LodGroup>().levels = {
        {kFarTowerScreenHeight, TowerMesh(colorType, model, TowerDetail::Far)}};
    FloorMode& mode = o.AddComponent<FloorMode>();
    mode.MatNormal = {towers::SurfaceMaterial(), towers::WindowMaterial()};
    mode.MatAlpha = {Materials().fadeBody, Materials().fadeWindows};
    return o;
  });
}

}  // namespace ostrel::city
