/*
 * Sets up a level from its configured values and lists its fields for a FieldWriter.
 */
#include "data/BuildData.h"

#include "platform/Scene.h"

// population and starNum have no parameter and start at 0.
BuildData::BuildData(int buildId, int colorType, int floorNum, bool hasRoof, bool hasBalcony, int missionId,
                     bool isLock, int unlockPopulation)
    : buildId(buildId),
      colorType(colorType),
      floorNum(floorNum),
      hasRoof(hasRoof),
      hasBalcony(hasBalcony),
      missionId(missionId),
      isLock(isLock),
      unlockPopulation(unlockPopulation) {}

void BuildData::Describe(ostrel::FieldWriter& out) const {
  // A new member appears in the output only once it is added to this list.
  OSTREL_FIELDS(out, buildId, colorType, floorNum, hasRoof, hasBalcony, missionId, population, starNum,
                isLock, unlockPopulation);
}
