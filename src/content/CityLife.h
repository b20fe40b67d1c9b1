#pragma once
// Small life over the island while the city is shown: boats sail round it in the shallows, a flock
// of birds wheels overhead, people walk the main road, and in the player's evening the light turns
// to dusk, against which the lit windows and street lamps stand out. Only three transforms move
// (three draws, no allocation); nothing here touches the game's state.
#include <vector>

#include "platform/RenderSettings.h"
#include "platform/Scene.h"

namespace ostrel::city {

class CityLife : public Component {
 public:
  // The fleet turns about the island's centre under a parent squashed to the island's oval, so the
  // boats keep to the shallows all the way round.
  Ref<Transform> fleet;
  float fleetSpeed = 0.004f;         // turns per second
  std::vector<glm::vec3> boatSpots;  // the boats' places in the fleet's own space
  // The flock goes round an oval over the island, facing where it flies, flapping by its height.
  Ref<Transform> flock;
  glm::vec3 flockCentre{0};
  glm::vec2 flockRadii{1};
  float flockSpeed = 0.02f;  // turns per second
  // The walkers go from `walkFrom` to `walkTo` and back, turning at the ends.
  Ref<Transform> walkers;
  glm::vec3 walkFrom{0}, walkTo{0};
  float walkSpeed = 1.6f;  // units per second

  // Evening and night of the player's clock: 18:00 to 6:59.
  static bool IsDusk(int hour) { return hour >= 18 || hour < 7; }
  static int LocalHour();
  // The day's light turned to dusk.
  static RenderSettings Dusk(const RenderSettings& day);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  std::string_view TypeName() const override { return "CityLife"; }
  void Describe(FieldWriter& out) const override;

 private:
  void Pose(float seconds);
  void Light(bool dusk);
  bool dusk_ = false;
  RenderSettings day_;
};

// The boats, birds, walkers and lamps under `parent`, with the component that moves them.
CityLife& BuildCityLife(Transform& parent);

}  // namespace ostrel::city
