#pragma once
// Low-poly floors of the city towers. The city camera sees a tower from the front (-z) and above,
// 10 to 60 pixels wide, so a floor keeps the stacking floor's outline, colours and lit windows but
// has only the faces that camera can see (front, both sides, tops): no bottoms or backs, windows
// as flat quads on the walls, few corners for round things.
#include <vector>

#include "content/TowerModels.h"

namespace ostrel::city {

// The two submeshes of a city tower: the surface body and the glowing windows.
struct TowerSheets {
  Mesh body;
  Mesh windows;
  // From afar the walls of consecutive floors are one block, laid once the run ends.
  struct WallRun {
    bool open = false;
    float bottom = 0, top = 0;
    glm::vec4 color{1};
  } farWalls;
};

// Up close, or a few pixels wide (the home view of the whole island).
enum class TowerDetail { Near, Far };

// Adds floor `kind` of colour `colorType` centred at height `y` (stacking floor units).
void AddCityFloor(TowerSheets& out, int colorType, towers::FloorKind kind, float y,
                  TowerDetail detail = TowerDetail::Near);
// Lays what the floors left open (the far walls); call after the last floor.
void FinishCityFloors(TowerSheets& out);

// A rectangle around `centre`; seen from its front, `right` spans its width and `up` its height.
void AddFace(Mesh& out, glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec4 color);
// A face of an upright wall facing -z.
void AddFront(Mesh& out, glm::vec2 size, glm::vec3 centre, glm::vec4 color);
// The seen faces of an axis-aligned block: any of its front, sides (left is -x) and top.
enum BlockFaces {
  kFrontFace = 1,
  kLeftFace = 2,
  kRightFace = 4,
  kSideFaces = 6,
  kTopFace = 8,
  kAllFaces = 15
};
void AddBlock(Mesh& out, glm::vec3 size, glm::vec3 centre, glm::vec4 color, int faces = kAllFaces);
// Placed parts (such as the colour symbols) joined into one mesh.
void AddParts(Mesh& out, const std::vector<towers::MeshPart>& parts);

}  // namespace ostrel::city
