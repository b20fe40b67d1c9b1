#pragma once
// The perfect-build effect on a cell: each tower colour has its own height for it.
#include "platform/Scene.h"

class AreaItem;

// Makes a copy of `effectTemplate` under `under` (the model), moves it to the cell and places it
// at the height of colour type `colorType`; other types keep the height it was made at.
ostrel::SceneObject& MakePerfectEffect(const ostrel::Prefab& effectTemplate, ostrel::Transform* under,
                                       AreaItem& cell, int colorType);
