#pragma once
// Colour of a city cell and of the tower in hand. Colour types 1 to 5 of the build tables map to
// red .. black in order; none marks an empty cell or an empty hand.
#include <cstdint>
#include <string_view>

enum class ItemColor : int32_t { red = 0, yellow = 1, green = 2, blue = 3, black = 4, none = 5 };

// The cell colour for a build table's colour type; none for anything outside 1 to 5.
constexpr ItemColor ItemColorOfType(int colorType) {
  return colorType >= 1 && colorType <= 5 ? static_cast<ItemColor>(colorType - 1) : ItemColor::none;
}

constexpr std::string_view ItemColorName(ItemColor color) {
  switch (color) {
    case ItemColor::red:
      return "red";
    case ItemColor::yellow:
      return "yellow";
    case ItemColor::green:
      return "green";
    case ItemColor::blue:
      return "blue";
    case ItemColor::black:
      return "black";
    case ItemColor::none:
      return "none";
  }
  return "none";
}
