/*
 * Fills a district's record from values handed in and names its six fields to a field writer; the
 * strings come by value and are moved into place, sparing a second copy.
 */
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
  OSTREL_FIELDS(out, streetId, streetName, streetDescribe, missionId, isLock, unlockPopulation);
}
