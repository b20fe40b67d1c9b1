/*
 * Gives each test its own temporary package folder on top of the world the base fixture sets up,
 * and puts the former assets folder back afterwards. Tests fill the package with WriteAsset or
 * WriteSmallTables, then call LoadAll, which reads the tables into the shared Global holder. Files
 * in the data folder are written and read directly, without the helpers under test, so a fault in
 * those cannot hide itself. Package files must be written before the load that needs them.
 */
#include "DataFixture.h"

#include <algorithm>
#include <fstream>

#include "data/Global.h"
#include "data/LoadData.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Scene.h"

namespace ostrel::test {
namespace fs = std::filesystem;

void DataFixture::SetUp() {
  WorldFixture::SetUp();
  // The old folder has to be remembered before it is replaced, since TearDown restores it from
  // here.
  oldAssets_ = ostrel::Files::AssetsDir();
  assets_ = MakeTempDir("ostrel-assets");
  ostrel::Files::SetAssetsDir(assets_.string());
}

void DataFixture::TearDown() {
  ostrel::Files::SetAssetsDir(oldAssets_);
  std::error_code ec;
  // With an error code, remove_all reports a failure without throwing, so a folder that cannot be
  // deleted does not break the test.
  fs::remove_all(assets_, ec);
  WorldFixture::TearDown();
}

void DataFixture::WriteAsset(const std::string& relative, const std::string& text) {
  fs::path path = assets_ / relative;
  fs::create_directories(path.parent_path());
  // Binary mode keeps line ends and zero bytes as given. The unnamed stream closes at the end of
  // the statement, so the file is complete when the method returns.
  std::ofstream(path, std::ios::binary) << text;
}

// Missions 1, 2 and 3 open buildIds 201, 102 and 103 at 100, 200 and 400 people, and the goals
// match on both sides. Streets 2 and 3 name missions 4 and 5, which this mission table does not
// hold. Tests may depend on these numbers, so change them with care.
void DataFixture::WriteSmallTables() {
  auto level = [](int id, int color, int floors, bool roof, bool balcony, int mission, int pop) {
    return "{\"buildId\":" + std::to_string(id) + ",\"colorType\":" + std::to_string(color) +
           ",\"floorNum\":" + std::to_string(floors) + ",\"hasRoof\":" + (roof ? "true" : "false") +
           ",\"hasBalcony\":" + (balcony ? "true" : "false") + ",\"missionId\":" + std::to_string(mission) +
           ",\"unlockPopulation\":" + std::to_string(pop) + "}";
  };
  WriteAsset("Q_Cfg/BuildDataCfg1.json", "[" + level(101, 1, 6, false, false, 0, 0) + "," +
                                             level(102, 1, 8, true, false, 2, 200) + "," +
                                             level(103, 1, 10, true, true, 3, 400) + "]");
  WriteAsset("Q_Cfg/BuildDataCfg2.json",
             "[" + level(201, 2, 6, false, false, 1, 100) + "," + level(202, 2, 9, true, true, 0, 0) + "]");
  WriteAsset("Q_Cfg/BuildDataCfg3.json", "[" + level(301, 3, 7, false, false, 0, 0) + "]");
  WriteAsset("Q_Cfg/BuildDataCfg4.json", "[" + level(401, 4, 8, true, false, 0, 0) + "]");
  WriteAsset("Q_Cfg/BuildDataCfg5.json",
             "[" + level(501, 5, 10, true, false, 0, 0) + "," + level(502, 5, 12, true, true, 0, 0) + "]");
  WriteAsset("Q_Cfg/MissionCfg.json", R"([
    {"missionId": 1, "missionName": "Blue", "missionDescribe": "Blue towers", "unlockPopulation": 100},
    {"missionId": 2, "missionName": "Taller", "missionDescribe": "Red level 2", "unlockPopulation": 200},
    {"missionId": 3, "missionName": "Balcony", "missionDescribe": "Red level 3", "unlockPopulation": 400}])");
  WriteAsset("Q_Cfg/StreetDataCfg.json", R"([
    {"streetId": 1, "streetName": "Bay", "streetDescribe": "first", "missionId": 0, "unlockPopulation": 0},
    {"streetId": 2, "streetName": "Field", "streetDescribe": "second", "missionId": 4, "unlockPopulation": 300},
    {"streetId": 3, "streetName": "Harbour", "streetDescribe": "third", "missionId": 5, "unlockPopulation": 500}])");
  WriteAsset("Q_Cfg/DialogCfg.json", R"([{"des": "Hello"}, {"des": "Place it"}])");
}

std::string DataFixture::DataPath(const std::string& name) const {
  return dataDir() + "/" + name;
}

void DataFixture::WriteData(const std::string& name, const std::string& text) {
  std::ofstream(DataPath(name), std::ios::binary) << text;
}

// A missing file gives no value, while an empty file gives an empty string, and tests rely on the
// difference.
std::optional<std::string> DataFixture::ReadData(const std::string& name) const {
  return ostrel::Files::ReadText(DataPath(name));
}

std::vector<std::string> DataFixture::DataEntries() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
  // Folder iteration has no fixed order, so the names are sorted to compare with a plain list.
  std::sort(names.begin(), names.end());
  return names;
}

// The loader can be a local object because what it loads stays in Global after it is gone.
void DataFixture::LoadAll() {
  LoadData loader;
  loader.LoadDialogData();
  loader.LoadBuildData();
  loader.LoadMissionData();
  loader.LoadStreetData();
}

ostrel::Json DataFixture::GlobalState() const {
  ostrel::Json state = ostrel::Json::MakeObject();
  // The writer fills state by reference, so state is complete once Describe returns.
  ostrel::FieldWriter out(state);
  Global::Instance().Describe(out);
  return state;
}

}  // namespace ostrel::test
