#pragma once
// Small life over the island while the city is shown: boats sail off the shore, a flock of birds
// wheels overhead, people walk the main road, and in the player's evening the street lamps and the
// light of dusk come on. Only transforms move (no allocation, a few draws); nothing here touches the
// game's state.
#include <vector>

#include "platform/Material.h"
#include "platform/RenderSettings.h"
#include "platform/Scene.h"

namespace ostrel::city {

class CityLife : public Component {
 public:
  // Goes round an ellipse in the xz plane, facing where it goes.
  struct Circler {
    Ref<Transform> transform;
    glm::vec3 centre{0};
    glm::vec2 radii{1};
    float speed = 0.1f;  // turns per second; negative goes the other way
    float phase = 0;     // turns
  };
  // Walks from `from` to `to` and back, turning at the ends.
  struct Walker {
    Ref<Transform> transform;
    glm::vec3 from{0}, to{0};
    float speed = 1;  // units per second
    float phase = 0;  // share of the way there and back
  };
  std::vector<Circler> circlers;
  std::vector<Walker> walkers;
  Ref<Transform> flock;                           // flaps by its height scale
  std::shared_ptr<Material> lampHeads, lampGlow;  // lit at dusk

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
