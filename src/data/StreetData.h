#pragma once
// One district of the island; entry i of the street list is district i + 1.
#include <string>

namespace ostrel {
class FieldWriter;
}

struct StreetData {
  int streetId = 0;
  std::string streetName;
  std::string streetDescribe;
  int missionId = 0;
  bool isLock = false;
  int unlockPopulation = 0;

  StreetData() = default;
  StreetData(int streetId, std::string streetName, std::string streetDescribe, int missionId, bool isLock,
             int unlockPopulation);

  void Describe(ostrel::FieldWriter& out) const;
};
