// Downloaded pictures as the HTTP client decodes them into textures (PNG only; anything else is
// refused). The decoder is compiled into this target, so the fuzzer sees its branches.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>

#include "FuzzScratch.h"
#include "platform/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<ostrel::Texture> texture =
      ostrel::Texture::FromImageBytes(std::span<const uint8_t>(data, size));
  if (!texture) return 0;
  if (texture->width() <= 0 || texture->height() <= 0) std::abort();
  volatile int corner = texture->GetPixel(texture->width() - 1, texture->height() - 1).a;
  (void)corner;
  return 0;
}
