#pragma once
// Engine-internal: RGBA8 pixels with their colour multiplied by their alpha, rounded to nearest
// (c * a + 127) / 255, as every texture is uploaded.
#include <cstddef>
#include <cstdint>

namespace ostrel::render {

// `bytes` is a multiple of 4; `src` and `dst` do not overlap.
void PremultiplyRgba(const uint8_t* src, uint8_t* dst, size_t bytes);

}  // namespace ostrel::render
