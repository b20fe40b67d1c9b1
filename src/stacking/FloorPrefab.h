#pragma once
// One tower template: its floor templates, roof scores and star thresholds.
#include <string>
#include <vector>

#include "platform/Scene.h"

struct FloorPrefab {
  std::string name;
  int normalScore = 0;
  int bestScore = 0;
  int bestScoreCondition = 0;
  std::vector<int> _starCondition = std::vector<int>(3, 0);
  std::vector<ostrel::Prefab> _topFloor;     // 0 the plain roof, 1 the best roof
  std::vector<ostrel::Prefab> _normalFloor;  // 0 the ground floor, then the middle floors
  ostrel::Prefab _galleryFloor;
  int _galleryCondition = 0;

  void Describe(ostrel::FieldWriter& out) const;
};
