#pragma once
// Textures: pixels a material samples. Main thread only.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

// RGBA8 pixels with straight alpha, rows from the top. The renderer re-uploads its GPU copy
// when the version changes, so a video frame or a downloaded picture can update it in place.
class Texture {
 public:
  Texture();
  Texture(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes PNG bytes; null (with a warning) for anything else, or a picture over 4096 a side.
  static std::shared_ptr<Texture> FromImageBytes(std::span<const uint8_t> bytes, std::string name = {});
  static std::shared_ptr<Texture> FromImageFile(std::string_view path);
  // Replaces the pixels with a decoded picture; false (with a warning, pixels unchanged) on bad data.
  bool LoadImage(std::span<const uint8_t> bytes);

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Leaves the pixels to `paint`, run the first time anything reads or edits them (an upload, a
  // pixel read): a painted picture nobody shows costs nothing. Replacing the pixels drops it.
  void PaintOnFirstUse(std::function<void(Texture&)> paint);
  bool painted() const { return !pendingPaint_; }

  const std::vector<uint8_t>& pixels() const {
    Paint();
    return pixels_;
  }
  // Resizes to width x height, every pixel `fill`.
  void Reset(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
  // Copies width * height * 4 bytes (rows from the top); false when the length does not match.
  bool SetPixels(int width, int height, std::span<const uint8_t> rgba);
  // In-place access; counts as a change.
  std::vector<uint8_t>& EditPixels();
  void MarkChanged() { ++version_; }
  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  glm::u8vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, glm::u8vec4 rgba);

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;

 private:
  // Fills the pixels and runs the pending paint, if not yet done; logically const, as the pixels
  // were always meant to be these.
  void Paint() const {
    if (pendingFill_ || pendingPaint_) const_cast<Texture*>(this)->RunPendingPaint();
  }
  void RunPendingPaint();

  uint64_t id_;
  uint64_t version_ = 1;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  // Reset's colour, laid down on first use: a picture painted over or never shown is never filled.
  bool pendingFill_ = false;
  glm::u8vec4 fill_{0, 0, 0, 0};
  std::string name_;
  std::function<void(Texture&)> pendingPaint_;
};

}  // namespace ostrel
