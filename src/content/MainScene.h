#pragma once
// The main scene "Ostrel": the city, the home screen and the stacking game together. Each part of
// the scene is built by its own file (StackingPart.cpp, CityPart.cpp, HomePart.cpp, ...) into a
// shared context; references between parts are resolved by the link steps after every part exists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Material.h"
#include "platform/Scene.h"

namespace ostrel {

struct MainSceneContext {
  SceneObject* canvas = nullptr;      // the main UI canvas (root object "Canvas")
  SceneObject* mainCamera = nullptr;  // tagged "MainCamera"
  // Objects one part makes and another part needs, by a name both agree on (e.g. "mapPos").
  std::map<std::string, SceneObject*> shared;
  // Materials one part makes and another part needs, by name (e.g. the city's district materials).
  std::map<std::string, std::vector<std::shared_ptr<Material>>> materials;
  // Run in order after every part is built, to set cross-part references.
  std::vector<std::function<void(MainSceneContext&)>> links;

  SceneObject* Shared(const std::string& name) const {
    auto it = shared.find(name);
    return it == shared.end() ? nullptr : it->second;
  }
};

void BuildMainScene();
// Work of a background load of the main scene (models, pictures, tables), one step per call.
std::vector<std::function<void()>> PrepareMainScene();

}  // namespace ostrel
