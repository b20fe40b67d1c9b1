#pragma once
// One level of one tower type: a row of a build table plus the player's progress on it. The city
// holds references into the build lists of Global, so a change through one is the list's change.
namespace ostrel {
class FieldWriter;
}

struct BuildData {
  int buildId = 0;
  int colorType = 0;
  int floorNum = 0;
  bool hasRoof = false;
  bool hasBalcony = false;
  int missionId = 0;
  int population = 0;  // population of the tower just built from this level; not configured
  int starNum = 0;     // stars of that tower; not configured
  bool isLock = false;
  int unlockPopulation = 0;

  BuildData() = default;
  BuildData(int buildId, int colorType, int floorNum, bool hasRoof, bool hasBalcony, int missionId,
            bool isLock, int unlockPopulation);

  void Describe(ostrel::FieldWriter& out) const;
};
