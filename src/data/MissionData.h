#pragma once
// One mission; missions are worked through in list order.
#include <string>

namespace ostrel {
class FieldWriter;
}

struct MissionData {
  int missionId = 0;
  std::string missionName;
  std::string missionDescribe;
  bool isFinish = false;
  int unlockPopulation = 0;  // only for showing progress; the unlocked entry holds the real goal

  MissionData() = default;
  MissionData(int missionId, std::string missionName, std::string missionDescribe, bool isFinish,
              int unlockPopulation);

  void Describe(ostrel::FieldWriter& out) const;
};
