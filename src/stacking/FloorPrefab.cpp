/*
 * Writes one tower template to the field dump; floor prefabs go out as names, in list order, so an
 * index in the dump matches the index in code.
 */
#include "stacking/FloorPrefab.h"

namespace {
ostrel::Json Names(const std::vector<ostrel::Prefab>& prefabs) {
  ostrel::Json list = ostrel::Json::MakeArray();
  for (const auto& p : prefabs) list.Push(ostrel::Json(p.name()));
  return list;
}
}  // namespace

void FloorPrefab::Describe(ostrel::FieldWriter& out) const {
  OSTREL_FIELDS(out, name, normalScore, bestScore, bestScoreCondition);
  out.Values("_starCondition", _starCondition);
  out.Field("_topFloor", Names(_topFloor));
  out.Field("_normalFloor", Names(_normalFloor));
  out.Field("_galleryFloor", _galleryFloor.name());
  OSTREL_FIELDS(out, _galleryCondition);
}
