#pragma once
// Materials: what a renderer draws a mesh with. Main thread only. Materials are shared by
// std::shared_ptr: changing one changes every renderer that uses it (the city's brightening and
// fading rely on that); copy a material to get an instance of its own.
//
// Shaders by name:
//   "Lit"   vertex colour x "_Color" x "_MainTex", lit by the directional light with ambient and
//           fog; "_Emission" (0..1) blends towards the unlit colour, for glowing windows.
//   "Unlit" vertex colour x "_Color" x "_MainTex", fogged unless "_Fog" is set to 0.
// Both take "_saturation" and "_value" (saturation and brightness factors; 1 when not set).
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texture.h"

namespace ostrel {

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

}  // namespace ostrel
