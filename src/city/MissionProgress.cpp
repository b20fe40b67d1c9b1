/*
 * Takes the first unfinished mission in list order, whatever its population goal. The result
 * points into `missions`, so it must not outlive that list. A population of 120 against 500 reads
 * "120 / 500".
 */
#include "city/MissionProgress.h"

MissionGoal NextMissionGoal(const std::vector<MissionData>& missions, int population) {
  for (const MissionData& m : missions)
    if (!m.isFinish) return {&m, population, m.unlockPopulation};
  return {nullptr, population, 0};
}

void FormatMissionProgress(const MissionGoal& goal, std::string& out) {
  out.clear();
  if (!goal.mission) return;
  out += std::to_string(goal.current);
  out += " / ";
  out += std::to_string(goal.goal);
}
