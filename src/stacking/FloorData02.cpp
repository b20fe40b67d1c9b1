/*
 * Hands the stacking result's fields to a writer in declaration order.
 */
#include "stacking/FloorData02.h"

#include "platform/Scene.h"

void FloorData02::Describe(ostrel::FieldWriter& out) const {
  OSTREL_FIELDS(out, isGallery, isTop, floorNum, _p);
}
