#pragma once
// Materials and textures: what a renderer draws a mesh with. Main thread only. Materials are
// shared by std::shared_ptr: changing one changes every renderer that uses it (the city's
// brightening and fading rely on that); copy a material to get an instance of its own.
//
// Shaders by name:
//   "Lit"   vertex colour x "_Color" x "_MainTex", lit by the directional light with ambient and
//           fog; "_Emission" (0..1) blends towards the unlit colour, for glowing windows.
//   "Unlit" vertex colour x "_Color" x "_MainTex", fogged unless "_Fog" is set to 0.
// Both take "_saturation" and "_value" (saturation and brightness factors; 1 when not set).
//
// Sections: [Texture] [Material] [MeshRenderer] [StaticBatch]
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InstanceList.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"

namespace ostrel {

// [Texture] -----------------------------------------------------------------------------------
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

  const std::vector<uint8_t>& pixels() const { return pixels_; }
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
  uint64_t id_;
  uint64_t version_ = 1;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::string name_;
};

// [Material] ----------------------------------------------------------------------------------
enum class RenderQueue { Opaque, Transparent };
// Transparent materials blend by alpha, or add light (glows, sparks).
enum class BlendMode { Alpha, Additive };

class Material {
 public:
  explicit Material(std::string shader = "Lit", std::string name = {});
  static std::shared_ptr<Material> Create(std::string shader = "Lit", std::string name = {}) {
    return std::make_shared<Material>(std::move(shader), std::move(name));
  }
  // Copies share textures but nothing else.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  // Named properties. A float read of a missing property gives 0, a colour read gives white,
  // a texture read gives null; none of them logs.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  void SetColor(std::string_view name, glm::vec4 value);
  glm::vec4 GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  // "_Color" and "_MainTex".
  glm::vec4 color() const { return GetColor("_Color"); }
  void SetColor(glm::vec4 value) { SetColor("_Color", value); }
  const std::shared_ptr<Texture>& mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

  RenderQueue renderQueue() const { return queue_; }
  // Transparent materials stop writing depth unless told otherwise afterwards.
  void SetRenderQueue(RenderQueue queue);
  BlendMode blendMode = BlendMode::Alpha;
  bool doubleSided = false;
  bool depthWrite = true;
  bool depthTest = true;

  template <class T>
  struct Property {
    std::string name;
    T value;
  };
  std::span<const Property<float>> floats() const { return floats_; }
  std::span<const Property<glm::vec4>> colors() const { return colors_; }
  std::span<const Property<std::shared_ptr<Texture>>> textures() const { return textures_; }

 private:
  std::string shader_;
  std::string name_;
  RenderQueue queue_ = RenderQueue::Opaque;
  std::vector<Property<float>> floats_;
  std::vector<Property<glm::vec4>> colors_;
  std::vector<Property<std::shared_ptr<Texture>>> textures_;
};

// [MeshRenderer] ------------------------------------------------------------------------------
// Draws a mesh on its object's transform, one material per submesh (the last material repeats
// for further submeshes). The mesh is shared so many objects can use one model.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
  ~MeshRenderer() override;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  // What is drawn: the mesh, or the simpler one a LodGroup on the object chose for this frame.
  const std::shared_ptr<const Mesh>& drawnMesh() const { return lodMesh_ ? lodMesh_ : mesh_; }
  // The first material; null when there is none.
  const std::shared_ptr<Material>& material() const;
  void SetMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  // Swaps the whole set at once (normal look, fading look).
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
  // The material drawn for a submesh; null when there is none.
  Material* MaterialFor(int submesh) const;

  // World-space box of the mesh on the current transform.
  Bounds worldBounds() const;
  // Rendered when the renderer's object is active, the component enabled and this flag set.
  bool visible = true;
  // Within a queue, lower orders draw first (transparent: before distance sorting).
  int sortingOrder = 0;

  std::string_view TypeName() const override { return "MeshRenderer"; }
  void Describe(FieldWriter& out) const override;

  // Every renderer alive, for the draw pass. Engine use.
  static const std::vector<MeshRenderer*>& All() { return InstanceList<MeshRenderer>::All(); }

 private:
  friend class StaticBatch;
  friend class LodGroup;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const Mesh> lodMesh_;  // set by a LodGroup while it shows a simpler level
  std::vector<std::shared_ptr<Material>> materials_;
  uint64_t batchedStamp_ = 0;  // the static batch refresh that drew it merged
  InstanceList<MeshRenderer> listed_{this};
};

// [StaticBatch] -------------------------------------------------------------------------------
// Draws the opaque mesh renderers under its object as one merged mesh per material, which saves
// a draw per mesh for scenery made of many different models (a city of towers). A renderer
// joins once it has stood unchanged (transform, mesh, materials, visibility) for `settleFrames`
// drawn frames; one that changes, or whose material turns transparent, is drawn on its own
// again at once. Rebuilding the merged meshes costs a frame a little when the set changes; a
// steady frame only compares. Work happens only where frames are drawn.
class StaticBatch : public Component {
 public:
  int settleFrames = 30;

  struct MergedDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    int sortingOrder = 0;
  };
  // The merged meshes as last built, one per material, layer and sorting order.
  const std::vector<MergedDraw>& merged() const { return merged_; }
  // Renderers drawn merged right now.
  int batchedCount() const { return std::ssize(built_); }

  std::string_view TypeName() const override { return "StaticBatch"; }
  void Describe(FieldWriter& out) const override;

  // Engine use, once per drawn frame before gathering: brings every batch up to date.
  static void RefreshAll();
  // Engine use: whether the renderer is drawn inside a batch this frame (then not on its own),
  // and the batches to draw.
  static bool IsBatched(const MeshRenderer& renderer);
  static const std::vector<StaticBatch*>& All() { return InstanceList<StaticBatch>::All(); }

 private:
  struct Member {
    MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    glm::mat4 world{1};
    uint32_t firstMaterial = 0, materialCount = 0;  // in the frame's material list
    int layer = 0, sortingOrder = 0;
    bool drawable = false;  // visible, active, every material opaque
    int stableFrames = 0;
  };
  void Refresh(uint64_t stamp);
  void Collect(Transform& node);
  bool SameAsBefore(const Member& now, const Member& before) const;
  void Rebuild();

  std::vector<Member> members_, previous_;
  std::vector<Material*> materials_, previousMaterials_;
  std::vector<MeshRenderer*> batchable_, built_;
  std::vector<Transform*> stack_;
  std::vector<MergedDraw> merged_;
  InstanceList<StaticBatch> listed_{this};
};

}  // namespace ostrel
