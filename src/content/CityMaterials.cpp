/*
 * Creates the city's shared materials on first use and hands out that one set ever after, so a
 * property changed through it shows on whatever wears the material.
 */
#include "content/CityMaterials.h"

#include <string>

namespace ostrel::city {

CityMaterials& Materials() {
  static CityMaterials m = [] {
    CityMaterials c;
    for (int d = 1; d <= 5; ++d) {
      // Pushed in order of d, so district d sits at index d - 1: the ground of district 1 wears
      // district[0].
      auto mat = Material::Create("Lit", "District" + std::to_string(d));
      // The open look; districts 2 and 3 get theirs from their lock state at start.
      mat->SetFloat("_saturation", 1);
      mat->SetFloat("_value", 1.3f);
      c.district.push_back(mat);
    }
    c.land = Material::Create("Lit", "Land");
    c.sea = Material::Create("Lit", "Sea");
    c.sea->SetFloat("_Emission", 0.15f);
    c.shore = Material::Create("Lit", "Shore");
    c.road = Material::Create("Lit", "Road");
    c.nature = Material::Create("Lit", "Nature");
    auto fading = [](const char* name, float emission) {
      auto mat = Material::Create("Lit", name);
      mat->SetColor("_Color", glm::vec4(1));
      if (emission > 0) mat->SetFloat("_Emission", emission);
      return mat;
    };
    c.fadeBody = fading("TowerFade", 0);
    c.fadeWindows = fading("TowerFadeWindows", 0.85f);
    return c;
  }();
  return m;
}

}  // namespace ostrel::city
