#pragma once
// The interface's pictures, painted once per process and shared. Shapes are white (or light) so an
// image's colour tints them; stars, floor icons and effects carry their own colours.
#include <memory>

#include "platform/SpritePainter.h"
#include "platform/UI.h"

namespace ostrel::sprites {

// Nine-sliced rounded frame with a soft drop shadow baked in (dialogs, cards).
std::shared_ptr<Sprite> Panel();
// Nine-sliced rounded button face with a shadow and a glossy top.
std::shared_ptr<Sprite> ButtonFace();
// Nine-sliced fully rounded bar (bar tracks and fills, badges); no shadow.
std::shared_ptr<Sprite> Pill();
// Round button face with a rim and a shadow.
std::shared_ptr<Sprite> Disc();
// A plain white pixel, for backdrops.
std::shared_ptr<Sprite> Blank();
// A vertical sky gradient, stretched over the screen.
std::shared_ptr<Sprite> Sky();
// A thick ring, for the countdown's radial fill.
std::shared_ptr<Sprite> Ring();
// A soft round glow.
std::shared_ptr<Sprite> Glow();
// Rays around a centre, for the star effect.
std::shared_ptr<Sprite> Burst();
// A golden star, and the empty place it fills.
std::shared_ptr<Sprite> Star();
std::shared_ptr<Sprite> StarSlot();
// A white icon with a faint shadow.
std::shared_ptr<Sprite> IconSprite(Icon icon);
// The floor column: icons of built floors (0 ground, 1 middle, 2 top) and their empty slots.
std::shared_ptr<Sprite> FloorIcon(int which);
std::shared_ptr<Sprite> FloorSlot(int which);

}  // namespace ostrel::sprites
