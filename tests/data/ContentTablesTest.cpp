// The shipped tables: they load cleanly and form a progression the city code can work through.
#include <gtest/gtest.h>

#include <set>

#include "DataFixture.h"
#include "data/Global.h"
#include "platform/Files.h"

namespace ostrel::test {
namespace {

class ContentTablesTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    // This has to follow the base SetUp, which points the assets at an empty temporary folder. The
    // base TearDown restores the earlier folder, so no override is needed for that.
    ostrel::Files::SetAssetsDir(OSTREL_SOURCE_ASSETS);
    LogCapture log = CaptureLog([&] { LoadAll(); });
    // A fatal failure in SetUp keeps the test body from running, so the tests do not index into
    // tables that failed to load.
    ASSERT_EQ(log.problems, 0) << log.text;
  }

  // Every entry of tables 1 to 4 and every street that a mission unlocks, by mission id.
  std::multiset<int> UnlockedByMissions() const {
    // A multiset keeps repeats, which lets the caller tell one unlock per mission from two.
    // Mission id 0 marks an entry that no mission opens and is left out.
    std::multiset<int> ids;
    Global& g = Global::Instance();
    for (int table = 1; table <= 4; ++table)
      for (const BuildData& d : *g.BuildDataList(table))
        if (d.missionId != 0) ids.insert(d.missionId);
    for (const StreetData& s : g.StreetDataList)
      if (s.missionId != 0) ids.insert(s.missionId);
    return ids;
  }
};

TEST_F(ContentTablesTest, MissionsRiseInIdAndGoalAndEachUnlocksExactlyOneThingAtItsGoal) {
  Global& g = Global::Instance();
  ASSERT_GE(g.MissionDataList.size(), 8u);
  std::multiset<int> unlocked = UnlockedByMissions();
  for (size_t i = 0; i < g.MissionDataList.size(); ++i) {
    const MissionData& m = g.MissionDataList[i];
    EXPECT_FALSE(m.missionName.empty());
    EXPECT_FALSE(m.missionDescribe.empty());
    // A count of 0 would be a mission that opens nothing, and 2 a mission that opens two things at
    // once.
    EXPECT_EQ(unlocked.count(m.missionId), 1u) << "mission " << m.missionId << " must be reachable";
    if (i > 0) {
      EXPECT_GT(m.missionId, g.MissionDataList[i - 1].missionId);
      EXPECT_GT(m.unlockPopulation, g.MissionDataList[i - 1].unlockPopulation);
    }
    for (int table = 1; table <= 4; ++table)
      for (const BuildData& d : *g.BuildDataList(table))
        if (d.missionId == m.missionId) {
          // The goal is stored both in the mission and in the entry it opens, so a change to one
          // must be made in the other.
          EXPECT_EQ(d.unlockPopulation, m.unlockPopulation) << d.buildId;
        }
    for (const StreetData& s : g.StreetDataList)
      if (s.missionId == m.missionId) {
        EXPECT_EQ(s.unlockPopulation, m.unlockPopulation) << s.streetName;
      }
  }
  std::set<int> missionIds;
  for (const MissionData& m : g.MissionDataList) missionIds.insert(m.missionId);
  // The check in the other direction: an entry whose mission does not exist could not be opened by
  // any mission.
  for (int id : unlocked) EXPECT_TRUE(missionIds.count(id)) << "entry points at missing mission " << id;
}

TEST_F(ContentTablesTest, TowerLevelsRiseAndGainRoofsAndBalconiesLater) {
  Global& g = Global::Instance();
  // Declared outside the loop, so a buildId may not repeat across the five tables, not just within
  // one.
  std::set<int> buildIds;
  for (int table = 1; table <= 5; ++table) {
    const std::vector<BuildData>& levels = *g.BuildDataList(table);
    ASSERT_GE(levels.size(), 3u) << table;
    EXPECT_FALSE(levels.front().hasBalcony) << table;
    EXPECT_TRUE(levels.back().hasRoof && levels.back().hasBalcony) << table;
    for (size_t i = 0; i < levels.size(); ++i) {
      const BuildData& d = levels[i];
      EXPECT_EQ(d.colorType, table);
      EXPECT_TRUE(buildIds.insert(d.buildId).second) << "repeated buildId " << d.buildId;
      EXPECT_FALSE(d.hasBalcony && !d.hasRoof)
          << "no picture exists for a balcony without roof: " << d.buildId;
      if (i == 0) continue;
      EXPECT_GT(d.floorNum, levels[i - 1].floorNum) << d.buildId;
      // On bools, greater or equal means that a roof, once gained, is not lost at a higher level.
      EXPECT_GE(d.hasRoof, levels[i - 1].hasRoof) << d.buildId;
      // Table 5 is left out because its levels are not held to the mission order.
      if (table <= 4) {
        EXPECT_GT(d.missionId, levels[i - 1].missionId) << "levels unlock in order: " << d.buildId;
      }
    }
  }
  // Only the first red level is open at first start; its mission id 0 keeps its button shown.
  EXPECT_EQ(g.BuildDataList1[0].missionId, 0);
  EXPECT_FALSE(g.BuildDataList1[0].isLock);
  for (int table = 2; table <= 4; ++table) EXPECT_GT(g.BuildDataList(table)->front().missionId, 0);
}

TEST_F(ContentTablesTest, ANewTowerTypeOrDistrictArrivesEveryFewMissions) {
  Global& g = Global::Instance();
  std::set<int> bigUnlocks;  // mission ids that open a tower type or a district
  for (int table = 2; table <= 4; ++table) bigUnlocks.insert(g.BuildDataList(table)->front().missionId);
  bigUnlocks.insert(g.StreetDataList[1].missionId);
  bigUnlocks.insert(g.StreetDataList[2].missionId);
  // Three tower types and two districts give five ids. Fewer would mean that two of them share a
  // mission.
  ASSERT_EQ(bigUnlocks.size(), 5u);
  int afterLast = 0;  // index just past the previous big unlock
  size_t seen = 0;
  for (size_t i = 0; i < g.MissionDataList.size() && seen < bigUnlocks.size(); ++i) {
    int id = g.MissionDataList[i].missionId;
    if (!bigUnlocks.count(id)) continue;
    // At most two smaller missions may come before each big unlock. With one at index 2, 2 - 0 = 2
    // passes and afterLast becomes 3; the next may then come at index 5 at the latest, since index
    // 6 would give 3.
    EXPECT_LE(static_cast<int>(i) - afterLast, 2) << "missions before mission " << id;
    afterLast = static_cast<int>(i) + 1;
    ++seen;
  }
  // The loop also ends when the missions run out, so this catches a big unlock whose mission is
  // not in the list.
  EXPECT_EQ(seen, bigUnlocks.size());
}

TEST_F(ContentTablesTest, FiveStreetsWithTheFirstOpenAndTheNextTwoUnlockedByMissions) {
  Global& g = Global::Instance();
  ASSERT_EQ(g.StreetDataList.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(g.StreetDataList[i].streetId, static_cast<int>(i) + 1);
    EXPECT_FALSE(g.StreetDataList[i].streetName.empty());
    // Every street but the first starts locked, including the last two, for which no mission is
    // demanded here.
    EXPECT_EQ(g.StreetDataList[i].isLock, i != 0);
  }
  EXPECT_GT(g.StreetDataList[1].missionId, 0);
  EXPECT_GT(g.StreetDataList[2].missionId, 0);
}

TEST_F(ContentTablesTest, GuideTextsExistAtEveryIndexTheGameShows) {
  Global& g = Global::Instance();
  ASSERT_GE(g.dialogList.size(), 9u);
  // Indexes 0 to 8 must be filled. The minimum of 20 counts bytes, not letters.
  for (size_t i = 0; i < 9; ++i) EXPECT_GE(g.dialogList[i].size(), 20u) << "guide text " << i;
}

TEST_F(ContentTablesTest, ThePackageCarriesAnEmptyCityMap) {
  std::optional<std::string> map = ostrel::Files::ReadPackageAsset("BuildMapDataJson.txt");
  ASSERT_TRUE(map);
  // These are the bytes an empty BuildMapData writes, so a city copied from the package and one
  // saved empty have the same file.
  EXPECT_EQ(*map, "\xEF\xBB\xBF{\"buildFloorDatas\":[]}");
}

}  // namespace
}  // namespace ostrel::test
