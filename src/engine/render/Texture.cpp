// CPU textures; pictures are decoded with stb_image.
#include "platform/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/render/GpuResourceIds.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel {

Texture::Texture() : id_(render::NewResourceId()) {}

Texture::Texture(int width, int height, glm::u8vec4 fill) : Texture() {
  Reset(width, height, fill);
}

Texture::~Texture() {
  render::ReleaseResourceId(id_);
}

void Texture::PaintOnFirstUse(std::function<void(Texture&)> paint) {
  pendingPaint_ = std::move(paint);
}

void Texture::RunPendingPaint() {
  if (pendingFill_) {
    pendingFill_ = false;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &fill_[0], 4);
  }
  if (!pendingPaint_) return;
  // Moved out first: the paint edits the pixels through the accessors that call this.
  auto paint = std::move(pendingPaint_);
  pendingPaint_ = nullptr;
  paint(*this);
}

void Texture::Reset(int width, int height, glm::u8vec4 fill) {
  pendingPaint_ = nullptr;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.clear();
  pendingFill_ = true;
  fill_ = fill;
  ++version_;
}

bool Texture::SetPixels(int width, int height, std::span<const uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
  pendingPaint_ = nullptr;
  pendingFill_ = false;
  width_ = width;
  height_ = height;
  pixels_.assign(rgba.begin(), rgba.end());
  ++version_;
  return true;
}

std::vector<uint8_t>& Texture::EditPixels() {
  Paint();
  ++version_;
  return pixels_;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  Paint();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, glm::u8vec4 rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Paint();
  std::memcpy(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4], &rgba[0], 4);
  ++version_;
}

namespace {

// Largest side we decode; a downloaded picture claiming more would take gigabytes.
constexpr int kMaxSide = 4096;

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// stb_image allocates what a PNG's chunk headers claim before it reads the data, so a reply of a
// few bytes could ask for gigabytes: every chunk must fit in the bytes that are there.
bool PngChunksFit(std::span<const uint8_t> b) {
  for (size_t i = 8; i + 8 <= b.size();) {
    const size_t length = size_t{b[i]} << 24 | size_t{b[i + 1]} << 16 | size_t{b[i + 2]} << 8 | b[i + 3];
    if (length > b.size() - i - 8 || b.size() - i - 8 - length < 4) return false;
    if (std::equal(b.begin() + i + 4, b.begin() + i + 8, "IEND")) return true;
    i += 12 + length;
  }
  return true;
}

}  // namespace

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
  // PNG only. stb_image 2.27 (Debian 12) reads and writes past its Huffman tables on crafted
  // JPEG files, and its other decoders are surface nobody needs.
  const bool png = StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  int w = 0, h = 0, channels = 0;
  const bool readable =
      png && bytes.size() <= INT_MAX && PngChunksFit(bytes) &&
      stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels);
  if (readable && (w > kMaxSide || h > kMaxSide)) {
    Log::Warn("texture '" + name_ + "': " + std::to_string(w) + " x " + std::to_string(h) +
              " is larger than " + std::to_string(kMaxSide) + " pixels a side");
    return false;
  }
  stbi_uc* data =
      readable ? stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4)
               : nullptr;
  if (!data) {
    Log::Warn("texture '" + name_ + "': not a readable picture (" + std::to_string(bytes.size()) + " bytes)");
    return false;
  }
  SetPixels(w, h, std::span<const uint8_t>(data, static_cast<size_t>(w) * h * 4));
  stbi_image_free(data);
  return true;
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::span<const uint8_t> bytes, std::string name) {
  auto texture = std::make_shared<Texture>();
  texture->SetName(std::move(name));
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

std::shared_ptr<Texture> Texture::FromImageFile(std::string_view path) {
  // Far above a PNG of the largest size accepted (4096 pixels a side).
  auto bytes = Files::ReadBytes(path, size_t{128} << 20);
  if (!bytes) {
    Log::Warn("texture: cannot read '" + std::string(path) + "'");
    return nullptr;
  }
  return FromImageBytes(*bytes, std::string(path));
}

}  // namespace ostrel
