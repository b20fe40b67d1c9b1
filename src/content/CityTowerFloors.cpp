#include "content/CityTowerFloors.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/CityShapes.h"

namespace ostrel::city {

namespace {
using towers::FloorKind;

constexpr float W = towers::kFloorWidth;
constexpr float H = towers::kFloorHeight;
constexpr float D = towers::kFloorDepth;
constexpr float kFront = -D / 2;
// Layers on a wall's front, a little apart so they never fight over depth seen from afar.
constexpr float kWall = -(D - 0.2f) / 2;
constexpr float kFrame = kWall - 0.04f;
constexpr float kGlass = kWall - 0.08f;
constexpr float kSideGlass = (W - 0.2f) / 2 + 0.04f;

glm::vec4 Shade(glm::vec4 c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// The half of a hexagonal prism that faces the camera: round enough for posts and tanks.
void Column(Mesh& out, glm::vec3 c, float radius, float height, glm::vec4 color) {
  for (float deg : {270.0f, 210.0f, 330.0f}) {
    const float a = glm::radians(deg);
    const glm::vec3 outward(std::cos(a), 0, std::sin(a));
    AddFace(out, c + outward * (radius * 0.866f), glm::vec3(-std::sin(a), 0, std::cos(a)) * radius,
            {0, height, 0}, color);
  }
}

struct Floor {
  TowerSheets& out;
  const towers::Palette& p;
  int seed;
  float y;
  // From afar (a tower a few pixels wide) only what shows at that size: no frames, sills, rails,
  // cornices, side windows, posts, flags or small symbols, and no block sides that stand out by a
  // pixel or less.
  bool far;
  // From afar the window frames of a floor are one band of trim behind its windows: the look of
  // the frames for a pair of triangles.
  glm::vec2 bandMin{1e9f}, bandMax{-1e9f};

  // The faces of a trim block worth drawing: its sides only up close.
  int Trim(int faces = kAllFaces) const { return far ? faces & (kFrontFace | kTopFace) : faces; }

  glm::vec3 At(glm::vec3 v) const { return v + glm::vec3(0, y, 0); }
  void Box(glm::vec3 size, glm::vec3 c, glm::vec4 color, int faces = kAllFaces) {
    AddBlock(out.body, size, At(c), color, faces);
  }
  void Front(glm::vec2 size, glm::vec3 c, glm::vec4 color) { AddFront(out.body, size, At(c), color); }
  void Glass(glm::vec2 size, glm::vec3 c, glm::vec4 color) { AddFront(out.windows, size, At(c), color); }
  void Add(const Mesh& mesh, glm::vec3 at, glm::vec3 euler = glm::vec3(0)) {
    out.body.Append(mesh, Placed(At(at), euler));
  }
  // A framed window on the front wall.
  void Window(glm::vec2 size, glm::vec2 at, bool sill = true) {
    if (far) {
      bandMin = glm::min(bandMin, at - size / 2.0f - 0.08f);
      bandMax = glm::max(bandMax, at + size / 2.0f + 0.08f);
    } else {
      Front(size + 0.16f, {at.x, at.y, kFrame}, p.trim);
    }
    Glass(size, {at.x, at.y, kGlass}, towers::WindowColor(seed++));
    if (sill && !far)
      Ledge({size.x + 0.26f, 0.07f, 0.24f}, {at.x, at.y - size.y / 2 - 0.1f, kFrame - 0.12f}, p.trim);
  }
  // A thin slab as one face sloping from its front's bottom to its top's back: lit from above
  // like the top, as tall on screen as the front and top together.
  void Ledge(glm::vec3 size, glm::vec3 c, glm::vec4 color) {
    AddFace(out.body, At(c), {size.x, 0, 0}, {0, size.y, size.z}, color);
  }
  void FrameBand() {
    if (bandMax.x > bandMin.x) Front(bandMax - bandMin, {(bandMin + bandMax) / 2.0f, kWall - 0.02f}, p.trim);
  }
  // Extends the far wall block over [bottom, top] of this floor; a gap ends the block.
  void Walls(float bottom, float top) {
    TowerSheets::WallRun& run = out.farWalls;
    if (run.open && (y + bottom > run.top + 0.5f || run.color != p.body)) FinishCityFloors(out);
    if (!run.open) run = {true, y + bottom, y + top, p.body};
    run.bottom = std::min(run.bottom, y + bottom);
    run.top = std::max(run.top, y + top);
  }
  // Two small windows on each side wall.
  void SideWindows(float wy) {
    if (far) return;
    for (float side : {-1.0f, 1.0f})
      for (float z : {-0.8f, 0.8f})
        AddFace(out.windows, At({side * kSideGlass, wy, z}), {0, 0, side * 0.55f}, {0, 0.7f, 0},
                towers::WindowColor(seed++));
  }
  void Core(float bottom, float top) {
    if (far) return Walls(bottom, top);
    Box({W - 0.2f, top - bottom, D - 0.2f}, {0, (bottom + top) / 2, 0}, p.body, kFrontFace | kSideFaces);
  }
  // Its top shows as a ledge from above; without it the camera would look into the tower.
  // From afar it is under a pixel tall and would only flicker; the wall block closes the top.
  void Cornice() {
    if (!far) Box({W, 0.22f, D}, {0, H / 2 - 0.11f, 0}, p.trim);
  }
  // In the wall's plane, so it needs no top of its own.
  void BaseBand() {
    if (far) return Walls(-H / 2, -H / 2 + 0.14f);
    Box({W - 0.2f, 0.14f, D - 0.2f}, {0, -H / 2 + 0.07f, 0}, p.bodyDark, kFrontFace | kSideFaces);
  }
};

void BuildMiddleA(Floor& f) {
  f.Core(-H / 2 + 0.14f, H / 2 - 0.22f);
  f.Cornice();
  f.BaseBand();
  for (float x : {-1.22f, 0.0f, 1.22f}) f.Window({0.7f, 1.05f}, {x, 0.1f});
  f.SideWindows(0.1f);
}

void BuildMiddleB(Floor& f) {
  f.Core(-H / 2 + 0.14f, H / 2 - 0.22f);
  f.Cornice();
  f.BaseBand();
  f.Front({0.3f, H - 0.3f}, {0, 0, kFrame}, f.p.bodyDark);
  for (float x : {-1.0f, 1.0f}) {
    f.Window({1.2f, 0.95f}, {x, 0.2f}, false);  // its sill hides behind the balcony rail
    // A balcony: slab and rail.
    f.Ledge({1.55f, 0.1f, 0.45f}, {x, -0.52f, kFront - 0.2f}, f.p.accent);
    if (!f.far) f.Front({1.55f, 0.08f}, {x, -0.2f, kFront - 0.45f}, f.p.trim);
  }
  f.SideWindows(0.2f);
}

void BuildGround(Floor& f, int colorType) {
  f.Box({W + 0.2f, 0.32f, D + 0.2f}, {0, -H / 2 + 0.16f, 0}, f.p.bodyDark, f.far ? kFrontFace : kAllFaces);
  f.Core(-H / 2 + 0.32f, H / 2 - 0.22f);
  f.Cornice();
  // Door with a lit transom and a frame.
  if (!f.far) f.Front({1.1f, 1.65f}, {0, -0.45f, kFrame}, f.p.trim);
  f.Front({0.86f, 1.45f}, {0, -0.55f, kGlass}, Shade(f.p.bodyDark, 0.6f));
  if (!f.far) f.Glass({0.86f, 0.16f}, {0, 0.26f, kGlass}, towers::kWarmLight);
  // Shop windows under awnings sloping down from the wall.
  const float slope = glm::radians(22.0f);
  const glm::vec3 depth(0, std::sin(slope), std::cos(slope)), rise(0, std::cos(slope), -std::sin(slope));
  for (float x : {-1.3f, 1.3f}) {
    f.Window({0.95f, 1.0f}, {x, -0.35f});
    AddFace(f.out.body, f.At(glm::vec3(x, 0.42f, kFront - 0.3f) + rise * 0.04f), {1.3f, 0, 0}, depth * 0.62f,
            f.p.accent);
  }
  if (f.far) return;  // the tower's big emblem shows its colour type from afar
  std::vector<towers::MeshPart> symbol;
  FrontSymbol(symbol, colorType, f.At({0, 0.82f, kFront - 0.07f}), 0.31f, f.p.accent, f.p.trim, 8);
  AddParts(f.out.body, symbol);
}

void BuildGallery(Floor& f) {
  f.Box({W, 0.26f, D}, {0, -H / 2 + 0.13f, 0}, f.p.trim, f.far ? kFrontFace : kAllFaces);
  f.Box({W, 0.26f, D}, {0, H / 2 - 0.13f, 0}, f.p.trim, f.Trim());
  f.Box({W - 1.0f, H - 0.52f, D - 0.9f}, {0, 0, 0.2f}, Shade(f.p.body, 0.8f),
        f.far ? kFrontFace : kFrontFace | kSideFaces);
  f.Glass({W - 1.4f, 1.2f}, {0, 0.15f, 0.2f - (D - 0.9f) / 2 - 0.04f}, towers::kWarmLight);
  for (float x : {-1.75f, -0.6f, 0.6f, 1.75f}) {
    if (f.far)
      f.Front({0.28f, H - 0.52f}, {x, 0, kFront + 0.06f}, f.p.trim);
    else
      Column(f.out.body, f.At({x, 0, kFront + 0.2f}), 0.14f, H - 0.52f, f.p.trim);
  }
  // Balustrade along the open front.
  f.Ledge({W, 0.1f, 0.14f}, {0, -0.42f, kFront + 0.05f}, f.p.trim);
  for (int i = 0; i < (f.far ? 0 : 7); ++i)
    f.Front({0.08f, 0.5f}, {-1.8f + i * 0.6f, -0.72f, kFront + 0.01f}, f.p.trim);
  // Banners between the columns.
  for (float x : {-1.17f, 1.17f}) f.Front({0.5f, 0.7f}, {x, 0.62f, kFront + 0.08f}, f.p.accent);
}

void BuildPlainRoof(Floor& f) {
  f.Core(-H / 2 + 0.14f, H / 2 - 0.6f);
  f.BaseBand();
  for (float x : {-1.0f, 1.0f}) f.Window({0.9f, 0.9f}, {x, -0.15f});
  f.SideWindows(-0.15f);
  const float roof = H / 2 - 0.5f;
  const glm::vec4 c = f.p.roof;
  f.Box({W + 0.15f, 0.2f, D + 0.15f}, {0, roof, 0}, f.p.trim, f.Trim());
  // Parapet round the flat roof: outer faces, tops and the inner faces seen over the roof.
  // They start on the slab's top, so no face lies against the slab's edges.
  const glm::vec3 rim(W + 0.15f, 0.325f, 0.14f), flank(0.14f, 0.325f, D + 0.15f);
  f.Box(rim, {0, roof + 0.2625f, -D / 2}, c, kFrontFace | kTopFace);
  f.Box(rim, {0, roof + 0.2625f, D / 2}, c, f.far ? kTopFace : kFrontFace | kTopFace);
  for (float x : {-W / 2, W / 2})
    f.Box(flank, {x, roof + 0.2625f, 0}, c, f.far ? kTopFace : kSideFaces | kTopFace);
  // Water tank on legs and an antenna.
  if (f.far) return f.Box({0.8f, 1.05f, 0.8f}, {1.0f, roof + 1.1f, 0.5f}, c, kFrontFace | kTopFace);
  Column(f.out.body, f.At({1.0f, roof + 0.95f, 0.5f}), 0.45f, 0.75f, c);
  // Its corners over the tank's, so the lid closes the tank.
  f.Add(Mesh::Cone(0.5f, 0.3f, 6, c, false), {1.0f, roof + 1.47f, 0.5f});
  for (float dx : {-0.3f, 0.3f}) f.Front({0.07f, 0.5f}, {1.0f + dx, roof + 0.35f, 0.17f}, f.p.trim);
  f.Front({0.08f, 1.1f}, {-1.2f, roof + 0.65f, 0.56f}, f.p.trim);
  f.Add(Mesh::Disc(0.09f, 6, f.p.accent), {-1.2f, roof + 1.22f, 0.5f}, {-90, 0, 0});
}

void BuildBestRoof(Floor& f) {
  f.Core(-H / 2 + 0.14f, H / 2 - 0.26f);
  f.BaseBand();
  for (float x : {-1.22f, 0.0f, 1.22f}) f.Window({0.7f, 1.0f}, {x, 0.05f});
  f.SideWindows(0.05f);
  // A golden crown band, a stepped base and a pyramid roof with a spire.
  f.Box({W + 0.2f, 0.26f, D + 0.2f}, {0, H / 2 - 0.13f, 0}, kGold, f.Trim());
  f.Box({W - 0.4f, 0.3f, D - 0.5f}, {0, H / 2 + 0.15f, 0}, f.p.trim, f.far ? kFrontFace : kAllFaces);
  f.Add(Mesh::Cone(2.15f, 1.7f, 4, f.p.roof, false), {0, H / 2 + 1.15f, 0}, {0, 45, 0});
  f.Front({0.14f, 1.2f}, {0, H / 2 + 2.4f, -0.07f}, kGold);
  if (f.far) return;
  f.Add(Mesh::Disc(0.18f, 6, kGold), {0, H / 2 + 3.05f, -0.18f}, {-90, 0, 0});
  f.Front({0.55f, 0.32f}, {0.3f, H / 2 + 2.7f, -0.02f}, f.p.accent);
  // A dormer window: the lit strip of it that shows over the roof's front slope.
  const glm::vec3 up = glm::normalize(glm::vec3(0, 1.7f, 1.52f)), out(0, up.z, -up.y);
  const glm::vec3 dormer(0, H / 2 + 0.3f + 1.7f * (1 - 1.0f / 1.52f), -1.0f);
  AddFace(f.out.windows, f.At(dormer + out * 0.03f), {0.5f, 0, 0}, up * 0.2f, towers::kWarmLight);
}
}  // namespace

void AddFace(Mesh& out, glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec4 color) {
  // The unit quad faces -z; -z becomes the side cross(right, up) points away from.
  const glm::mat4 m(glm::vec4(right, 0), glm::vec4(up, 0),
                    glm::vec4(glm::normalize(glm::cross(right, up)), 0), glm::vec4(centre, 1));
  // One unit quad repainted per face, so a face costs no mesh of its own.
  static Mesh& quad = *new Mesh(Mesh::Quad({1, 1}));
  quad.Paint(color);
  out.Append(quad, m);
}

void AddFront(Mesh& out, glm::vec2 size, glm::vec3 centre, glm::vec4 color) {
  AddFace(out, centre, {size.x, 0, 0}, {0, size.y, 0}, color);
}

void AddBlock(Mesh& out, glm::vec3 size, glm::vec3 c, glm::vec4 color, int faces) {
  const glm::vec3 h = size * 0.5f;
  if (faces & kFrontFace) AddFront(out, {size.x, size.y}, c - glm::vec3(0, 0, h.z), color);
  if (faces & kRightFace) AddFace(out, c + glm::vec3(h.x, 0, 0), {0, 0, size.z}, {0, size.y, 0}, color);
  if (faces & kLeftFace) AddFace(out, c - glm::vec3(h.x, 0, 0), {0, 0, -size.z}, {0, size.y, 0}, color);
  if (faces & kTopFace) AddFace(out, c + glm::vec3(0, h.y, 0), {size.x, 0, 0}, {0, 0, size.z}, color);
}

void AddParts(Mesh& out, const std::vector<towers::MeshPart>& parts) {
  for (const auto& part : parts) out.Append(part.mesh, Placed(part.position, part.euler, part.scale));
}

void FinishCityFloors(TowerSheets& out) {
  TowerSheets::WallRun& run = out.farWalls;
  if (!run.open) return;
  AddBlock(out.body, {W - 0.2f, run.top - run.bottom, D - 0.2f}, {0, (run.bottom + run.top) / 2, 0},
           run.color, kFrontFace | kSideFaces | kTopFace);
  run.open = false;
}

void AddCityFloor(TowerSheets& out, int colorType, FloorKind kind, float y, TowerDetail detail) {
  Floor f{out, towers::TowerPalette(colorType), towers::WindowSeed(colorType, kind), y,
          detail == TowerDetail::Far};
  switch (kind) {
    case FloorKind::Ground:
      BuildGround(f, colorType);
      break;
    case FloorKind::MiddleA:
      BuildMiddleA(f);
      break;
    case FloorKind::MiddleB:
      BuildMiddleB(f);
      break;
    case FloorKind::Gallery:
      BuildGallery(f);
      break;
    case FloorKind::PlainRoof:
      BuildPlainRoof(f);
      break;
    case FloorKind::BestRoof:
      BuildBestRoof(f);
      break;
  }
  f.FrameBand();
}

}  // namespace ostrel::city
