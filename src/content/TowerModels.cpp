/*
 * Builds the tower floors from simple solids and supplies the materials for drawing them. The
 * first call of Floor makes all 24 models: for each colour and kind, BuildFloor sets up a Builder,
 * one of the Build functions adds parts to its body and glow lists, and Assemble joins each list
 * into one mesh. The lists stay apart so that walls and glowing glass can have different
 * materials. The Builder's seed moves on with each window, so the order of building decides the
 * window colours. Heights run from -H/2 to H/2 around the floor's middle, and the front faces -z.
 */
#include "content/TowerModels.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Scene.h"

namespace ostrel::towers {

namespace {
constexpr float W = kFloorWidth;
constexpr float H = kFloorHeight;
constexpr float D = kFloorDepth;
constexpr float kFront = -D / 2;  // the face the camera sees

constexpr glm::vec4 kCoolLight{0.72f, 0.86f, 1.0f, 1};
constexpr glm::vec4 kDarkGlass{0.24f, 0.32f, 0.46f, 1};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1};

// A factor below 1 darkens the colour. Alpha is left alone, so the surface stays as opaque as it
// was.
glm::vec4 Shade(glm::vec4 c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// Collects the parts of one floor. BuildFloor fills the members by position, so their order
// matters; the palette refers to TowerPalette's static table, which outlives the builder.
struct Builder {
  std::vector<MeshPart> body;
  std::vector<MeshPart> glow;
  const Palette& p;
  int seed;

  void Box(glm::vec3 size, glm::vec3 at, glm::vec4 color, glm::vec3 euler = glm::vec3(0)) {
    body.push_back({Mesh::Box(size, color), at, euler});
  }
  void Bevel(glm::vec3 size, float bevel, glm::vec3 at, glm::vec4 color) {
    body.push_back({Mesh::BevelledBox(size, bevel, color), at});
  }
  // A framed window on the front face.
  void Window(glm::vec2 size, glm::vec2 at) {
    // The layers are stepped so that no two faces share a plane and flicker: the frame's front is
    // at kFront - 0.06, the glass at kFront - 0.08.
    Box({size.x + 0.16f, size.y + 0.16f, 0.08f}, {at.x, at.y, kFront - 0.02f}, p.trim);
    glow.push_back({Mesh::Box({size.x, size.y, 0.06f}, WindowColor(seed++)), {at.x, at.y, kFront - 0.05f}});
    // A sill under it.
    Box({size.x + 0.26f, 0.07f, 0.2f}, {at.x, at.y - size.y / 2 - 0.1f, kFront - 0.08f}, p.trim);
  }
  // Small windows on the side faces, seen when the tower sways.
  void SideWindows(float y) {
    // Uses up four seeds, two panes on each side. A pane reaches x = 1.95 and so stands 0.05 out
    // of the wall at 1.9.
    for (float side : {-1.0f, 1.0f})
      for (float z : {-0.8f, 0.8f})
        glow.push_back(
            {Mesh::Box({0.06f, 0.7f, 0.55f}, WindowColor(seed++)), {side * (W / 2 - 0.08f), y, z}});
  }
  // The walls are inset by 0.1 on each side, which lets the cornice and the base band stand out
  // from them.
  void Core(float bottom, float top) {
    Bevel({W - 0.2f, top - bottom, D - 0.2f}, 0.08f, {0, (bottom + top) / 2, 0}, p.body);
  }
  void Cornice(float y) { Box({W, 0.22f, D}, {0, y, 0}, p.trim); }
  void BaseBand(float y) { Box({W - 0.1f, 0.14f, D - 0.1f}, {0, y, 0}, p.bodyDark); }
};

// The sign sits 0.08 in front of its disc. Cylinders are turned 90 degrees about x to show the
// camera their flat end, and three-sided cones squashed to 0.15 in depth serve as triangles.
void Symbol(Builder& b, int colorType, glm::vec3 at, float size) {
  const glm::vec4 c = b.p.accent;
  b.body.push_back(
      {Mesh::Cylinder(size * 0.62f, 0.08f, 20, b.p.trim), at + glm::vec3(0, 0, 0.03f), {90, 0, 0}});
  glm::vec3 front = at + glm::vec3(0, 0, -0.05f);
  switch (colorType) {
    case 2:  // blue: a diamond
      b.Box({size * 0.6f, size * 0.6f, 0.06f}, front, c, {0, 0, 45});
      break;
    case 3:  // green: a leaf
      b.body.push_back({Mesh::Cone(size * 0.42f, size * 0.8f, 3, c), front, {0, 0, 0}, {1, 1, 0.15f}});
      break;
    case 4:  // yellow: a star of two triangles
      b.body.push_back({Mesh::Cone(size * 0.45f, size * 0.7f, 3, c),
                        front + glm::vec3(0, 0.06f, 0),
                        {0, 0, 0},
                        {1, 1, 0.15f}});
      // The second triangle is upside down and 0.12 lower, so the two together show six points.
      b.body.push_back({Mesh::Cone(size * 0.45f, size * 0.7f, 3, c),
                        front - glm::vec3(0, 0.06f, 0),
                        {0, 0, 180},
                        {1, 1, 0.15f}});
      break;
    // Takes types outside 1 to 4 as well, in line with the palette, which falls back to red.
    default:  // red: a round sun
      b.body.push_back({Mesh::Cylinder(size * 0.38f, 0.06f, 16, c), front, {90, 0, 0}});
      break;
  }
}

void BuildMiddleA(Builder& b) {
  // The walls end at 1.165 and the cornice fills the rest up to 1.385, which is H/2, so a floor
  // set H higher rests on it without a gap.
  b.Core(-H / 2, H / 2 - 0.22f);
  b.Cornice(H / 2 - 0.11f);
  b.BaseBand(-H / 2 + 0.07f);
  for (float x : {-1.22f, 0.0f, 1.22f}) b.Window({0.7f, 1.05f}, {x, 0.1f});
  b.SideWindows(0.1f);
}

void BuildMiddleB(Builder& b) {
  b.Core(-H / 2, H / 2 - 0.22f);
  b.Cornice(H / 2 - 0.11f);
  b.BaseBand(-H / 2 + 0.07f);
  b.Box({0.3f, H - 0.3f, 0.12f}, {0, 0, kFront - 0.04f}, b.p.bodyDark);
  for (float x : {-1.0f, 1.0f}) {
    b.Window({1.2f, 0.95f}, {x, 0.2f});
    // A balcony: slab, rail and posts.
    b.Box({1.55f, 0.1f, 0.45f}, {x, -0.52f, kFront - 0.2f}, b.p.accent);
    // The posts run from -0.5, inside the slab, to -0.2, inside the rail, so no gap shows at
    // either end.
    b.Box({1.55f, 0.08f, 0.06f}, {x, -0.2f, kFront - 0.42f}, b.p.trim);
    for (float dx : {-0.72f, -0.24f, 0.24f, 0.72f})
      b.Box({0.06f, 0.3f, 0.06f}, {x + dx, -0.35f, kFront - 0.42f}, b.p.trim);
  }
  b.SideWindows(0.2f);
}

void BuildGround(Builder& b, int colorType) {
  b.Box({W + 0.2f, 0.32f, D + 0.2f}, {0, -H / 2 + 0.16f, 0}, b.p.bodyDark);
  // Starts 0.02 below the top of the plinth, which closes the seam between them.
  b.Core(-H / 2 + 0.3f, H / 2 - 0.22f);
  b.Cornice(H / 2 - 0.11f);
  // Door with a lit transom and a frame.
  b.Box({1.1f, 1.65f, 0.08f}, {0, -0.45f, kFront - 0.02f}, b.p.trim);
  b.Box({0.86f, 1.45f, 0.08f}, {0, -0.55f, kFront - 0.05f}, Shade(b.p.bodyDark, 0.6f));
  // The door ends at 0.175, the transom covers 0.18 to 0.34 and the frame ends at 0.375. Its light
  // is fixed and takes no seed, so the shop windows are windows 0 and 1.
  b.glow.push_back({Mesh::Box({0.86f, 0.16f, 0.06f}, kWarmLight), {0, 0.26f, kFront - 0.07f}});
  // Shop windows under a striped awning.
  for (float x : {-1.3f, 1.3f}) {
    b.Window({0.95f, 1.0f}, {x, -0.35f});
    b.Box({1.3f, 0.08f, 0.62f}, {x, 0.42f, kFront - 0.3f}, b.p.accent, {-22, 0, 0});
  }
  Symbol(b, colorType, {0, 0.82f, kFront - 0.06f}, 0.62f);
}

void BuildGallery(Builder& b) {
  b.Box({W, 0.26f, D}, {0, -H / 2 + 0.13f, 0}, b.p.trim);
  b.Box({W, 0.26f, D}, {0, H / 2 - 0.13f, 0}, b.p.trim);
  b.Bevel({W - 1.0f, H - 0.52f, D - 0.9f}, 0.06f, {0, 0, 0.2f}, Shade(b.p.body, 0.8f));
  // The lit pane lies right on the front of the set-back room, at z = -1.05, behind the columns.
  // Its colour is fixed, so the gallery uses no seeds.
  b.glow.push_back({Mesh::Box({W - 1.4f, 1.2f, 0.06f}, kWarmLight), {0, 0.15f, kFront + 0.62f}});
  for (float x : {-1.75f, -0.6f, 0.6f, 1.75f})
    b.body.push_back({Mesh::Cylinder(0.14f, H - 0.52f, 10, b.p.trim), {x, 0, kFront + 0.2f}});
  // Balustrade along the open front.
  b.Box({W, 0.1f, 0.14f}, {0, -0.42f, kFront + 0.05f}, b.p.trim);
  // Thirteen posts 0.3 apart run from -1.8 to 1.8.
  for (int i = 0; i < 13; ++i)
    b.Box({0.07f, 0.5f, 0.07f}, {-1.8f + i * 0.3f, -0.72f, kFront + 0.05f}, b.p.trim);
  // Banners between the columns.
  for (float x : {-1.17f, 1.17f}) b.Box({0.5f, 0.7f, 0.04f}, {x, 0.62f, kFront + 0.1f}, b.p.accent);
}

void BuildPlainRoof(Builder& b) {
  b.Core(-H / 2, H / 2 - 0.6f);
  b.BaseBand(-H / 2 + 0.07f);
  for (float x : {-1.0f, 1.0f}) b.Window({0.9f, 0.9f}, {x, -0.15f});
  b.SideWindows(-0.15f);
  // The middle of the roof slab, 0.885. The slab's underside is then at 0.785, exactly where the
  // walls end, so a change here needs the same change in the Core call.
  const float roof = H / 2 - 0.5f;
  b.Box({W + 0.15f, 0.2f, D + 0.15f}, {0, roof, 0}, b.p.trim);
  // Parapet round the flat roof.
  b.Box({W + 0.15f, 0.35f, 0.14f}, {0, roof + 0.25f, -D / 2}, b.p.roof);
  b.Box({W + 0.15f, 0.35f, 0.14f}, {0, roof + 0.25f, D / 2}, b.p.roof);
  b.Box({0.14f, 0.35f, D + 0.15f}, {-W / 2, roof + 0.25f, 0}, b.p.roof);
  b.Box({0.14f, 0.35f, D + 0.15f}, {W / 2, roof + 0.25f, 0}, b.p.roof);
  // Water tank on legs and an antenna.
  b.body.push_back({Mesh::Cylinder(0.45f, 0.75f, 10, b.p.roof), {1.0f, roof + 0.95f, 0.5f}});
  b.body.push_back({Mesh::Cone(0.5f, 0.3f, 10, b.p.roof), {1.0f, roof + 1.47f, 0.5f}});
  // The legs reach from the slab's top at 0.985 to 1.485, just inside the tank, whose bottom is at
  // 1.46.
  for (float dx : {-0.3f, 0.3f}) b.Box({0.07f, 0.5f, 0.07f}, {1.0f + dx, roof + 0.35f, 0.2f}, b.p.trim);
  b.body.push_back({Mesh::Cylinder(0.04f, 1.1f, 6, b.p.trim), {-1.2f, roof + 0.65f, 0.6f}});
  b.body.push_back({Mesh::Sphere(0.09f, 8, 4, b.p.accent), {-1.2f, roof + 1.22f, 0.6f}});
}

void BuildBestRoof(Builder& b) {
  b.Core(-H / 2, H / 2 - 0.22f);
  b.BaseBand(-H / 2 + 0.07f);
  for (float x : {-1.22f, 0.0f, 1.22f}) b.Window({0.7f, 1.0f}, {x, 0.05f});
  b.SideWindows(0.05f);
  // A golden crown band, a stepped base and a pyramid roof with a spire.
  b.Box({W + 0.2f, 0.26f, D + 0.2f}, {0, H / 2 - 0.13f, 0}, kGold);
  b.Box({W - 0.4f, 0.3f, D - 0.5f}, {0, H / 2 + 0.15f, 0}, b.p.trim);
  // A cone with four sides is a pyramid, and the 45-degree turn sets its sides parallel to the
  // walls. It stands on the stepped base at H/2 + 0.3 and ends at H/2 + 2; the spire starts 0.2
  // below that tip.
  b.body.push_back({Mesh::Cone(2.15f, 1.7f, 4, b.p.roof), {0, H / 2 + 1.15f, 0}, {0, 45, 0}});
  b.body.push_back({Mesh::Cylinder(0.07f, 1.2f, 8, kGold), {0, H / 2 + 2.4f, 0}});
  b.body.push_back({Mesh::Sphere(0.18f, 10, 6, kGold), {0, H / 2 + 3.05f, 0}});
  b.Box({0.55f, 0.32f, 0.04f}, {0.3f, H / 2 + 2.7f, 0}, b.p.accent);
  // Dormer windows on the roof's front slope.
  b.glow.push_back({Mesh::Box({0.5f, 0.45f, 0.06f}, kWarmLight), {0, H / 2 + 0.75f, -0.95f}, {-38, 0, 0}});
}
}  // namespace

// Mostly lit windows, a few dark, in a fixed pattern per floor so towers look lived in.
glm::vec4 WindowColor(int seed) {
  // The unsigned product wraps round and scatters neighbouring seeds; its top four bits give h
  // from 0 to 15. Three values are dark, eight warm and five cool: seed 1 gives 9, warm; seed 3
  // gives 13, cool; seed 5 gives 1, dark.
  int h = (seed * 2654435761u) >> 28;
  if (h < 3) return kDarkGlass;
  return h < 11 ? kWarmLight : kCoolLight;
}

int WindowSeed(int colorType, FloorKind kind) {
  if (colorType < 1 || colorType > 4) colorType = 1;
  // Kinds are 7 apart and no floor has more than seven seeded windows, so floors of one colour
  // share no seeds: red MiddleA uses 38 to 44 and MiddleB starts at 45.
  return colorType * 31 + static_cast<int>(kind) * 7;
}

std::shared_ptr<const Mesh> Assemble(const std::vector<MeshPart>& parts) {
  std::vector<Mesh::Part> list;
  list.reserve(parts.size());
  for (const auto& part : parts) {
    // Scale applies first, then rotation, then the move, so a part is squashed along its own axes
    // before it is turned.
    glm::mat4 m = glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(EulerToQuat(part.euler)) *
                  glm::scale(glm::mat4(1), part.scale);
    // Keeps the address of the mesh, so the loop has to go by reference and `parts` must live
    // until Combine has run.
    list.push_back({&part.mesh, m});
  }
  return std::make_shared<const Mesh>(Mesh::Combine(list));
}

const Palette& TowerPalette(int colorType) {
  // A row holds body, bodyDark, trim, roof and accent in the order of Palette, and row 0 is colour
  // type 1.
  static const std::array<Palette, 4> palettes{{
      {{0.88f, 0.34f, 0.31f, 1},
       {0.62f, 0.22f, 0.22f, 1},
       {0.99f, 0.94f, 0.86f, 1},
       {0.56f, 0.18f, 0.2f, 1},
       {1.0f, 0.78f, 0.3f, 1}},
      {{0.31f, 0.54f, 0.88f, 1},
       {0.2f, 0.33f, 0.62f, 1},
       {0.93f, 0.96f, 1.0f, 1},
       {0.17f, 0.27f, 0.52f, 1},
       {1.0f, 0.84f, 0.34f, 1}},
      {{0.38f, 0.74f, 0.46f, 1},
       {0.22f, 0.48f, 0.3f, 1},
       {0.96f, 0.98f, 0.9f, 1},
       {0.18f, 0.43f, 0.27f, 1},
       {0.98f, 0.58f, 0.3f, 1}},
      {{0.99f, 0.8f, 0.33f, 1},
       {0.83f, 0.6f, 0.2f, 1},
       {1.0f, 0.98f, 0.92f, 1},
       {0.74f, 0.42f, 0.18f, 1},
       {0.36f, 0.6f, 0.92f, 1}},
  }};
  if (colorType < 1 || colorType > 4) colorType = 1;
  return palettes[colorType - 1];
}

namespace {
FloorModel BuildFloor(int colorType, FloorKind kind) {
  Builder b{{}, {}, TowerPalette(colorType), WindowSeed(colorType, kind)};
  // A new kind needs a case here and a higher kFloorKinds; without the case its two part lists
  // stay empty.
  switch (kind) {
    case FloorKind::Ground:
      BuildGround(b, colorType);
      break;
    case FloorKind::MiddleA:
      BuildMiddleA(b);
      break;
    case FloorKind::MiddleB:
      BuildMiddleB(b);
      break;
    case FloorKind::Gallery:
      BuildGallery(b);
      break;
    case FloorKind::PlainRoof:
      BuildPlainRoof(b);
      break;
    case FloorKind::BestRoof:
      BuildBestRoof(b);
      break;
  }
  return {Assemble(b.body), Assemble(b.glow)};
}
}  // namespace

const FloorModel& Floor(int colorType, FloorKind kind) {
  // All of them at the first call: later towers of other colours then build nothing mid-game.
  static const auto models = [] {
    std::array<std::array<FloorModel, kFloorKinds>, 4> all;
    for (int type = 1; type <= 4; ++type)
      for (int k = 0; k < kFloorKinds; ++k) all[type - 1][k] = BuildFloor(type, static_cast<FloorKind>(k));
    return all;
  }();
  // The colour falls back to red, but `kind` is used as an index unchanged and has to be one of
  // the enumerators. The table is static, so the returned reference stays valid.
  if (colorType < 1 || colorType > 4) colorType = 1;
  return models[colorType - 1][static_cast<int>(kind)];
}

std::shared_ptr<Material> SurfaceMaterial() {
  // Callers share this one material, so a property changed through it changes for all of them.
  static auto m = Material::Create("Lit", "Surface");
  return m;
}

std::shared_ptr<Material> WindowMaterial() {
  static auto m = [] {
    auto mat = Material::Create("Lit", "Windows");
    mat->SetFloat("_Emission", 0.85f);
    return mat;
  }();
  return m;
}

std::shared_ptr<Material> GlowMaterial(glm::vec4 color) {
  // Made anew at each call, as the colour belongs to the material and a shared one would recolour
  // earlier glows.
  auto m = Material::Create("Unlit", "Glow");
  m->SetRenderQueue(RenderQueue::Transparent);
  m->blendMode = BlendMode::Additive;
  m->SetColor(color);
  // Additive blending adds the drawn colour to what lies behind, so fog mixed into it would
  // brighten the picture.
  m->SetFloat("_Fog", 0);
  return m;
}

std::shared_ptr<Material> PuffMaterial() {
  static auto m = [] {
    auto mat = Material::Create("Lit", "Puff");
    mat->SetFloat("_Emission", 0.35f);
    return mat;
  }();
  return m;
}

}  // namespace ostrel::towers
