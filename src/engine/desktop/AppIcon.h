#pragma once
// Engine-internal: the program's icon, painted in code: three stacked floors in the game's colours
// over a round sky badge with a sea line. The window shows it; the build writes it as the icon
// file that the desktop entry names.
#include <memory>

#include "platform/Texture.h"

namespace ostrel::desktop {

// A square RGBA picture of `size` pixels (at least 16) with a transparent outside.
std::shared_ptr<Texture> PaintAppIcon(int size);

}  // namespace ostrel::desktop
