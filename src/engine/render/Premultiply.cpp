#include "engine/render/Premultiply.h"

#include <cstring>

namespace ostrel::render {

#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize")))  // GCC vectorizes at -O3 only otherwise
#endif
void PremultiplyRgba(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t bytes) {
  // A pixel at a time as one 32-bit word, red and blue side by side in 16-bit halves, and
  // t / 255 (t below 65536) as (t + 1 + (t >> 8)) >> 8: no division and uniform lanes, so the
  // loop vectorizes. A large texture's upload was mostly this loop.
  const size_t pixels = bytes / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t p;
    std::memcpy(&p, src + i * 4, 4);
    // Memory holds R, G, B, A; on a little-endian host (every target) R is the low byte.
    const uint32_t a = src[i * 4 + 3];
    uint32_t rb = (p & 0x00FF00FFu) * a + 0x007F007Fu;
    uint32_t g = ((p >> 8) & 0xFFu) * a + 0x7Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    g = ((g + 1 + (g >> 8)) >> 8) & 0xFFu;
    const uint32_t out = rb | (g << 8) | (a << 24);
    std::memcpy(dst + i * 4, &out, 4);
  }
}

}  // namespace ostrel::render
