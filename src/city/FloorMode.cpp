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
    // The browser's C++ library has no std::ranges::equal.
    const auto& materials = renderer->materials();
    normal = std::equal(materials.begin(), materials.end(), MatNormal.begin(), MatNormal.end());
  }
  out.Field("look", normal ? "normal" : "alpha");
}
