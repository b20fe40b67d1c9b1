#include "stacking/FloorData02.h"

#include "platform/Scene.h"

void FloorData02::Describe(ostrel::FieldWriter& out) const {
  out.Field("isGallery", isGallery);
  out.Field("isTop", isTop);
  out.Field("floorNum", floorNum);
  out.Field("_p", _p);
}
