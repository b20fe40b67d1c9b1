#include "data/BuildData.h"

#include "platform/Scene.h"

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
  out.Field("buildId", buildId);
  out.Field("colorType", colorType);
  out.Field("floorNum", floorNum);
  out.Field("hasRoof", hasRoof);
  out.Field("hasBalcony", hasBalcony);
  out.Field("missionId", missionId);
  out.Field("population", population);
  out.Field("starNum", starNum);
  out.Field("isLock", isLock);
  out.Field("unlockPopulation", unlockPopulation);
}
