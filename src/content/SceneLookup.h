#pragma once
// Lookups for the link steps of scene building, which run before anything is shown.
#include "platform/Scene.h"

namespace ostrel {

// The first component of type T anywhere in the scene, also under inactive objects.
template <class T>
T* FindInScene() {
  for (SceneObject* root : RootObjects())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

}  // namespace ostrel
