#include "stacking/FloorInfo.h"

void FloorInfo::Describe(ostrel::FieldWriter& out) const {
  out.Field("_id", _id);
  out.Field("_obj", _obj);
  out.Field("_lineObj", _lineObj);
  out.Field("_modelObj", _modelObj);
  out.Field("_goldEffect", _goldEffect);
  out.Field("_topPos", _topPos);
  out.Field("_endPos", _endPos);
  out.Field("_leftPos", _leftPos);
  out.Field("_rightPos", _rightPos);
  out.Field("floorType", std::string(FloorTypeName(floorType)));
  out.Field("_width", _width);
  out.Field("_height", _height);
  out.Field("isDestroy", isDestroy);
  out.Field("isDestroyR", isDestroyR);
}
