#pragma once
// Materials shared by the whole city.
#include <memory>
#include <vector>

#include "platform/Material.h"

namespace ostrel::city {

struct CityMaterials {
  std::vector<std::shared_ptr<Material>> district;  // one per district, with "_saturation" and "_value"
  std::shared_ptr<Material> land, sea, shore, road, nature;
  // The towers' fading set (body, windows), with "_Color".
  std::shared_ptr<Material> fadeBody, fadeWindows;
};
CityMaterials& Materials();

}  // namespace ostrel::city
