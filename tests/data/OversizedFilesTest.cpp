// Saved files far larger than their content can be (a sparse file of 100 GB, say) are damaged:
// they are never read into memory, and the rule for a damaged file of their kind applies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "DataFixture.h"
#include "data/BuildMapData.h"
#include "data/BuildMapFile.h"
#include "data/Global.h"
#include "data/LoadData.h"

namespace ostrel::test {
namespace {

constexpr off_t kHundredGigabytes = off_t{100} << 30;

class OversizedFilesTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    WriteSmallTables();
  }
  // A file that starts as `text` and holds 100 GB of zeros after it, without using the space.
  void WriteSparse(const std::string& name, const std::string& text) {
    WriteData(name, text);
    ASSERT_EQ(::truncate(DataPath(name).c_str(), kHundredGigabytes), 0);
  }
};

TEST_F(OversizedFilesTest, AHugeCityMapIsMovedAsideAndTheCityStartsEmpty) {
  WriteSparse("BuildMapDataJson.txt", "\xEF\xBB\xBF{\"buildFloorDatas\":[]}");
  BuildMapData map;
  map.buildFloorDatas.resize(1);
  LogCapture log = CaptureLog([&] { EXPECT_TRUE(BuildMapFile::Load(map)); });

  EXPECT_TRUE(map.buildFloorDatas.empty());
  EXPECT_EQ(log.problems, 1) << log.text;
  EXPECT_NE(log.text.find("larger than any city map; moved to BuildMapDataJson.corrupt.txt"),
            std::string::npos)
      << log.text;
  EXPECT_EQ(DataEntries(), (std::vector<std::string>{"BuildMapDataJson.corrupt.txt"}));
  EXPECT_EQ(std::filesystem::file_size(DataPath("BuildMapDataJson.corrupt.txt")),
            static_cast<uintmax_t>(kHundredGigabytes))
      << "moved, not copied";
  EXPECT_TRUE(BuildMapFile::Save(map)) << "the next placement writes a new map";
}

// Each progress file takes its first-start values, as a file of invalid lines does, and the next
// save writes it whole again.
TEST_F(OversizedFilesTest, AHugeProgressFileReadsAsItsFirstStartValues) {
  WriteSparse("MissionFinishCfg.txt", "1\n1\n1\n");
  WriteSparse("BuildDataCfg1LockState.txt", "False\nFalse\nFalse\n");
  WriteSparse("StreetLockStateCfg.txt", "False\nFalse\nFalse\n");
  LogCapture log = CaptureLog([&] { LoadAll(); });

  EXPECT_EQ(log.problems, 3) << log.text;
  for (const char* name : {"MissionFinishCfg.txt", "BuildDataCfg1LockState.txt", "StreetLockStateCfg.txt"})
    EXPECT_NE(log.text.find(std::string(name) + " is larger than any progress file"), std::string::npos)
        << name << "\n"
        << log.text;
  Global& g = Global::Instance();
  EXPECT_EQ(g.missionFinishList, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(g.streetLockList, (std::vector<bool>{false, true, true}));
  ASSERT_EQ(g.BuildDataList1.size(), 3u);
  EXPECT_FALSE(g.BuildDataList1[0].isLock);
  EXPECT_TRUE(g.BuildDataList1[1].isLock);

  g.missionFinishList[1] = 1;
  LoadData().SaveMissionData();
  EXPECT_EQ(ReadData("MissionFinishCfg.txt"), "0\n1\n0\n");
}

}  // namespace
}  // namespace ostrel::test
