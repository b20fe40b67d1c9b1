#include "data/StreetData.h"

#include <utility>

#include "platform/Scene.h"

StreetData::StreetData(int streetId, std::string streetName, std::string streetDescribe, int missionId,
                       bool isLock, int unlockPopulation)
    : streetId(streetId),
      streetName(std::move(streetName)),
      streetDescribe(std::move(streetDescribe)),
      missionId(missionId),
      isLock(isLock),
      unlockPopulation(unlockPopulation) {}

void StreetData::Describe(ostrel::FieldWriter& out) const {
  out.Field("streetId", streetId);
  out.Field("streetName", streetName);
  out.Field("streetDescribe", streetDescribe);
  out.Field("missionId", missionId);
  out.Field("isLock", isLock);
  out.Field("unlockPopulation", unlockPopulation);
}
