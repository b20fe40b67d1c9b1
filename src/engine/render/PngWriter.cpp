/*
 * Encodes RGBA8 pixels to PNG in memory first and writes the file only from a finished buffer, so
 * a failed encode leaves the path untouched.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include <string>

#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel::render {

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out;
  // Sizes are checked positive before the cast, as a negative width would wrap to a huge size_t;
  // 2x3 pixels need 24 bytes, and extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return out;
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  // Rows are tightly packed, width * 4 bytes apart; clearing drops partial output, since WritePng
  // takes empty as failure.
  if (!stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
  return out;
}

bool WritePng(std::string_view path, int width, int height, std::span<const uint8_t> rgba) {
  const std::vector<uint8_t> png = EncodePng(width, height, rgba);
  if (png.empty()) {
    Log::Error("screenshot: could not encode a " + std::to_string(width) + "x" + std::to_string(height) +
               " picture");
    return false;
  }
  if (!Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    Log::Error("screenshot: could not write " + std::string(path));
    return false;
  }
  return true;
}

}  // namespace ostrel::render
