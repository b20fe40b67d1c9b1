#pragma once
// Pictures shared by the full-screen overlays the desktop libraries draw in the game window
// (the advertisement and the game-center list). Main thread; made once, then shared.
#include <memory>

#include "platform/UI.h"

namespace ostrel::sdk {

// A white rounded rectangle, tinted per use and stretched by its nine-slice border.
std::shared_ptr<Sprite> OverlayRoundedSprite();
// A white disc with a dark close cross.
std::shared_ptr<Sprite> OverlayCloseSprite();

}  // namespace ostrel::sdk
