/*
 * Swaps the whole material list of the model's renderer between two sets. A model without a
 * renderer is left alone, and Describe then reports it as "alpha".
 */
#include "city/FloorMode.h"

#include <algorithm>

#include "platform/MeshRenderer.h"

using namespace ostrel;

void FloorMode::SetMatNormal() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetMaterials(MatNormal);
}

void FloorMode::SetMatAlpha() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetMaterials(MatAlpha);
}

void FloorMode::Describe(FieldWriter& out) const {
  bool normal = false;
  if (auto* renderer = GetComponent<MeshRenderer>()) {
    // Not std::ranges::equal: the browser's standard library lacks it.
    const auto& current = renderer->materials();
    // Compares the material pointers in order, and the lengths too, so a partly changed list
    // doesn't count as normal.
    normal = std::equal(current.begin(), current.end(), MatNormal.begin(), MatNormal.end());
  }
  out.Field("look", normal ? "normal" : "alpha");
}
