/*
 * Turns a floor kind into its enumerator's name, and a value outside the enumeration into
 * "Unknown".
 */
#include "stacking/StackingEnums.h"

std::string_view FloorTypeName(FloorType type) {
  switch (type) {
    case FloorType::End:
      return "End";
    case FloorType::Normal:
      return "Normal";
    case FloorType::Gallery:
      return "Gallery";
    case FloorType::Top01:
      return "Top01";
    case FloorType::Top02:
      return "Top02";
  }
  return "Unknown";
}
