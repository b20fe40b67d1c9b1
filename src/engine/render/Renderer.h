#pragma once
// Engine-internal: the OpenGL renderer. Needs the window's GL context current on the calling
// (main) thread; written to the GLES 3.0 subset of GL 3.3 core so both context kinds work.
//
// A frame: BeginFrame -> RenderCamera for each camera in depth order (or RenderFrame for all of
// them, scene renderers gathered) -> RenderUi -> EndFrame -> optional ReadPixels/SaveScreenshot
// -> the window presents. Per camera: clear (sky, colour, depth or nothing), opaque items sorted by
// state, then transparent items back to front. GPU copies of meshes and textures are cached by
// the CPU objects' identity and refreshed when their version changes.
//
// Sections: [Camera input] [Draw input] [UI input] [Renderer]
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"

namespace ostrel::render {

// [Camera input] ------------------------------------------------------------------------------
enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

// What one camera draws and where.
struct CameraView {
  glm::mat4 view{1};        // world to camera space (left-handed, looking along +z)
  glm::mat4 projection{1};  // camera to clip space
  glm::vec3 position{0};
  glm::vec4 viewport{0, 0, 1, 1};  // x, y (from the bottom-left), width, height; 0..1 of the target
  ClearMode clear = ClearMode::Sky;
  glm::vec4 clearColor{0, 0, 0, 1};
  uint32_t cullingMask = 0xffffffffu;  // bit n set = layer n drawn
  float depth = 0;                     // lower depths draw first

  // Left-handed perspective (depth -1..1), vertical field of view in degrees.
  static glm::mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static glm::mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
  // The view matrix of a camera at `position` with `rotation` (no scale).
  static glm::mat4 ViewFromPose(glm::vec3 position, glm::quat rotation);
  // A view looking from `eye` at `target`.
  static glm::mat4 LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0, 1, 0});
};

// The camera's viewport in pixels of a target of `size`: x, y (from the bottom-left), width, height.
glm::ivec4 PixelViewport(const CameraView& camera, glm::ivec2 size);
// Whether a camera after `index` (in drawing order) writes every pixel of its viewport, by a clear
// or the sky, over all of camera `index`'s: then nothing that camera draws can show.
bool HiddenByLaterCamera(std::span<const CameraView> cameras, size_t index, glm::ivec2 size);

// [Draw input] --------------------------------------------------------------------------------
// One submesh with one material on one world transform. Pointers must stay valid during the call.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  glm::mat4 world{1};
  int layer = 0;
  int sortingOrder = 0;
};

// [UI input] ----------------------------------------------------------------------------------
struct UiVertex {
  glm::vec2 position;  // target pixels, origin bottom-left
  glm::vec2 uv;        // (0, 0) = texture bottom-left
  glm::vec4 color;     // straight alpha
};
// A run of UI triangles drawn with one texture (null = plain colour), optionally clipped.
struct UiBatch {
  const Texture* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clip = false;
  glm::ivec4 clipRect{0};  // x, y (bottom-left), width, height in target pixels
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;  // items outside every camera's view
};

// [Renderer] ----------------------------------------------------------------------------------
// Smoothing of edges by 4x multisampling. Auto smooths on graphics hardware, where it is cheap,
// and not on a software rasterizer, where it triples the cost of filling the frame; there Auto
// also draws the scene at half resolution. On and Off keep the full resolution.
enum class Multisampling { Auto, On, Off };

// Whether the current context's pixels are drawn by the CPU (llvmpipe, SwiftShader, ...).
bool SoftwareRasterizer();

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders; false (with a log line) when the context lacks what they need.
  bool Init(Multisampling multisampling = Multisampling::Auto);
  // Whether frames are drawn multisampled (known once the first frame has begun).
  bool multisampled() const;
  // Share of each side the cameras draw at: below 1 on a software rasterizer left to choose, where
  // filling the pixels is most of the frame; the interface always gets every pixel.
  float sceneScale() const;
  // Frees every GPU object; call before the context goes away. Safe to call twice.
  void Shutdown();
  bool initialized() const { return initialized_; }

  // Starts a frame on a target of `size` pixels: frees copies of dead meshes and textures,
  // resets the counters.
  void BeginFrame(glm::ivec2 size);
  // Draws the items that the camera's mask lets through. The items may be in any order.
  void RenderCamera(const CameraView& camera, std::span<const DrawItem> items);
  // Sorts the cameras by depth and draws every visible MeshRenderer for each.
  void RenderFrame(std::span<const CameraView> cameras);
  // Draws UI triangles over everything, batches in order, with alpha blending and no depth.
  void RenderUi(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                std::span<const UiBatch> batches);

  // Finishes the frame into the window's buffer (smoothing edges where the renderer multisamples
  // itself); call once after the last draw, before Present. ReadPixels calls it too.
  void EndFrame();

  const FrameStats& stats() const { return stats_; }
  glm::ivec2 targetSize() const { return size_; }

  // Reads the frame drawn so far (before Present) as RGBA rows from the top, alpha forced opaque.
  bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size);
  // ReadPixels and writes a PNG; false (with a log line) on failure.
  bool SaveScreenshot(std::string_view path);

  // The scene renderers gathered for a camera (reused between frames, so no allocation).
  void GatherScene(const CameraView& camera, std::vector<DrawItem>& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameStats stats_;
  glm::ivec2 size_{0};
  bool initialized_ = false;
};

}  // namespace ostrel::render
