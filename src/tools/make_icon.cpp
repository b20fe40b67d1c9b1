// Writes the program's icon as a PNG for the desktop entry.
//
//   make_icon SIZE OUTPUT.png
#include <cstdio>
#include <cstdlib>

#include "engine/desktop/AppIcon.h"
#include "engine/render/PngWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  auto icon = ostrel::desktop::PaintAppIcon(size);
  return ostrel::render::WritePng(argv[2], icon->width(), icon->height(), icon->pixels()) ? 0 : 1;
}
