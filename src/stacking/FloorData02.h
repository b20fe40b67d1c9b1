#pragma once
// The result of one stacking game, handed to the city by value.
namespace ostrel {
class FieldWriter;
}

struct FloorData02 {
  bool isGallery = false;
  bool isTop = false;
  int floorNum = 0;
  float _p = 0;

  void Describe(ostrel::FieldWriter& out) const;
};
