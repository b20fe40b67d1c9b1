#pragma once
// The main scene "Ostrel": the city, the home screen and the stacking game together. Each part of
// the scene is built by its own file (StackingPart.cpp, CityPart.cpp, HomePart.cpp, ...) into a
// shared context; references between parts are resolved by the link steps after every part exists.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Material.h"
#include "platform/Scene.h"

class StartPanel;

namespace ostrel {

class Button;
class RectTransform;

// Objects one part makes and another part needs. The part that builds an object sets its link;
// a link stays null when its part is left out of the scene (as in the tests' partial scenes).
struct SceneLinks {
  // City part.
  SceneObject* cityScene = nullptr;                // the root of the city's objects
  SceneObject* homeView = nullptr;                 // the home screen's camera marker
  std::array<SceneObject*, 3> districtViews = {};  // camera markers of districts 1 to 3
  SceneObject* map = nullptr;                      // the island map the stacking plot comes to
  SceneObject* startStreet = nullptr;              // dressing of the city view
  SceneObject* playingStreet = nullptr;            // dressing behind the stacking plot
  std::vector<SceneObject*> stackingPlaces;        // where the island lies per district's stacking
  std::vector<std::shared_ptr<Material>> districtMaterials;
  // City build screen.
  SceneObject* streetPanel = nullptr;
  RectTransform* streetTop = nullptr;
  RectTransform* streetPlay = nullptr;
  Button* backToHome = nullptr;
  // Home part.
  StartPanel* startPanel = nullptr;
};

struct MainSceneContext {
  SceneObject* canvas = nullptr;      // the main UI canvas (root object "Canvas")
  SceneObject* mainCamera = nullptr;  // tagged "MainCamera"
  SceneLinks shared;
  // Run in order after every part is built, to set cross-part references.
  std::vector<std::function<void(MainSceneContext&)>> links;
};

void BuildMainScene();
// Work of a background load of the main scene, one step per call. There is none: the tables load
// with the scene, and models and pictures are made on first use and kept for the process.
std::vector<std::function<void()>> PrepareMainScene();

}  // namespace ostrel
