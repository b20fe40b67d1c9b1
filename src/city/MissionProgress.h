#pragma once
// How far the city is to its next goal: the first unfinished mission, the population now and the
// population the mission's bar is measured against.
#include <string>
#include <vector>

#include "data/MissionData.h"

struct MissionGoal {
  const MissionData* mission = nullptr;  // null when every mission is done
  int current = 0;
  int goal = 0;
};

MissionGoal NextMissionGoal(const std::vector<MissionData>& missions, int population);

// "current / goal" into `out`, its capacity reused; "" with no mission left.
void FormatMissionProgress(const MissionGoal& goal, std::string& out);
