// Material properties: a few named values each, so plain vectors searched by name are enough and
// updating an existing property never allocates.
#include "platform/Material.h"

#include <algorithm>

namespace ostrel {
namespace {

// Returns the list's end when the name is absent, so callers compare with end() before reading.
template <class T>
auto Find(std::vector<Material::Property<T>>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}
template <class T>
auto Find(const std::vector<Material::Property<T>>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}
// Overwrites the value in place when the name exists, which keeps names unique within a list.
// Float, colour and texture lists are separate, so one name may be in all three.
template <class T>
void Put(std::vector<Material::Property<T>>& list, std::string_view name, T value) {
  if (auto it = Find(list, name); it != list.end())
    it->value = std::move(value);
  else
    list.push_back({std::string(name), std::move(value)});
}

// GetTexture returns a reference, so its null result needs an object that outlives the call.
const std::shared_ptr<Texture> kNoTexture;

}  // namespace

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

void Material::SetFloat(std::string_view name, float value) {
  Put(floats_, name, value);
}
float Material::GetFloat(std::string_view name) const {
  auto it = Find(floats_, name);
  return it != floats_.end() ? it->value : 0.0f;
}
bool Material::HasFloat(std::string_view name) const {
  return Find(floats_, name) != floats_.end();
}

void Material::SetColor(std::string_view name, glm::vec4 value) {
  Put(colors_, name, value);
}
// A missing colour reads as opaque white, which leaves a product unchanged, whereas a missing
// float reads as 0.
glm::vec4 Material::GetColor(std::string_view name) const {
  auto it = Find(colors_, name);
  return it != colors_.end() ? it->value : glm::vec4(1);
}
bool Material::HasColor(std::string_view name) const {
  return Find(colors_, name) != colors_.end();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Put(textures_, name, std::move(texture));
}
// The reference points into the list: adding another texture property may move it, so copy the
// pointer to keep it.
const std::shared_ptr<Texture>& Material::GetTexture(std::string_view name) const {
  auto it = Find(textures_, name);
  return it != textures_.end() ? it->value : kNoTexture;
}

bool Material::HasProperty(std::string_view name) const {
  return HasFloat(name) || HasColor(name) || Find(textures_, name) != textures_.end();
}

// Also overwrites depthWrite, so a caller wanting another value must set it after this call.
void Material::SetRenderQueue(RenderQueue queue) {
  queue_ = queue;
  depthWrite = queue == RenderQueue::Opaque;
}

}  // namespace ostrel
