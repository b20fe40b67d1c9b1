#pragma once
// The small enumerations of the stacking game.
#include <cstdint>
#include <string_view>

// Kind of a floor: the ground floor, a middle floor, the gallery floor, the plain and the best roof.
enum class FloorType : int32_t { End = 0, Normal = 1, Gallery = 2, Top01 = 3, Top02 = 4 };
// Side to which a missed floor falls; None for a floor that hit the ground.
enum class FloorDir : int32_t { None = -1, Center = 0, Left = 1, Right = 2, Normal = 3 };
// Animation of a landed floor: none, the wobble of an edge landing, the pop of a perfect one.
enum class FloorAnimType : int32_t { None = -1, Rotate = 0, Combo = 1 };
// The landing grades, carried as a plain int.
enum class GetScoreType : int32_t { type0 = 0, type1 = 1, type2 = 2, type3 = 3 };

std::string_view FloorTypeName(FloorType type);
