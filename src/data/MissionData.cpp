/*
 * Builds a mission record and lists its fields; the two texts are taken by value and moved in, so
 * a caller passing temporaries pays for no string copy.
 */
#include "data/MissionData.h"

#include <utility>

#include "platform/Scene.h"

MissionData::MissionData(int missionId, std::string missionName, std::string missionDescribe, bool isFinish,
                         int unlockPopulation)
    : missionId(missionId),
      missionName(std::move(missionName)),
      missionDescribe(std::move(missionDescribe)),
      isFinish(isFinish),
      unlockPopulation(unlockPopulation) {}

void MissionData::Describe(ostrel::FieldWriter& out) const {
  OSTREL_FIELDS(out, missionId, missionName, missionDescribe, isFinish, unlockPopulation);
}
