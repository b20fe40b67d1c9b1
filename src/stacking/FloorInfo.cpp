/*
 * Writes a floor's record field by field, giving its type as a name, not a number.
 */
#include "stacking/FloorInfo.h"

void FloorInfo::Describe(ostrel::FieldWriter& out) const {
  OSTREL_FIELDS(out, _id, _obj, _lineObj, _modelObj, _goldEffect, _topPos, _endPos, _leftPos, _rightPos);
  out.Field("floorType", std::string(FloorTypeName(floorType)));
  OSTREL_FIELDS(out, _width, _height, isDestroy, isDestroyR);
}
