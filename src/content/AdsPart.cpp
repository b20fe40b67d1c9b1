/*
 * Puts the ad component on a scene object of its own.
 */
#include "content/AdsPart.h"

#include "ads/ADManager.h"

namespace ostrel {

void BuildAdsPart(MainSceneContext&) {
  SceneObject::Create("ADManager").AddComponent<ADManager>();
}

}  // namespace ostrel
