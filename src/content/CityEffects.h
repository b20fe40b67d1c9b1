#pragma once
// The city's effects: the buildable-cell markers (a coloured tile with the type's symbol), the
// placement effect and the perfect-build effect. They are placed in cell space (see CityLayout.h)
// and undo its turn and scale inside.
#include "platform/Scene.h"

namespace ostrel::city {

// The marker of tower type 1 to 4 (index 0 to 3).
Prefab MarkerTemplate(int index);
Prefab PerfectEffectTemplate();
Prefab PlaceEffectTemplate();

}  // namespace ostrel::city
