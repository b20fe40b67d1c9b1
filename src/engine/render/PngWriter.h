#pragma once
// Engine-internal: PNG encoding for screenshots and debugging pictures.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ostrel::render {

// Encodes RGBA8 rows (top first) as PNG bytes; empty on failure.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);
// Encodes and writes atomically; false (with a log line) on failure.
bool WritePng(std::string_view path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace ostrel::render
