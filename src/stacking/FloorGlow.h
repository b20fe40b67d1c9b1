#pragma once
// The combo glow takes the shape of its floor: its shells are the floor's own body mesh, grown a
// little about the body's centre, so the glow hugs the floor instead of boxing it in.
#include "platform/Scene.h"

// Fits every "Shell" child of `glow` (a child of the floor) to the body mesh of `model`, the
// floor's model object; each shell's scale is read from its name's number ("Shell 1.06").
void FitFloorGlow(ostrel::SceneObject& glow, const ostrel::SceneObject& model);
