// The loader: first start creates the progress files, later starts only read them, saves rewrite
// them, and the reset removes them. Damaged progress files and tables fall back to sound values.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include "DataFixture.h"
#include "data/Global.h"
#include "data/LoadData.h"
#include "platform/Files.h"

namespace ostrel::test {
namespace {
namespace fs = std::filesystem;

// The seven names the loader is expected to create on a first start. The first-start test compares
// the whole data folder with this list, so a progress file added to the loader must be added here
// too.
const std::vector<std::string> kProgressFiles = {"BuildDataCfg1LockState.txt", "BuildDataCfg2LockState.txt",
                                                 "BuildDataCfg3LockState.txt", "BuildDataCfg4LockState.txt",
                                                 "BuildDataCfg5LockState.txt", "MissionFinishCfg.txt",
                                                 "StreetLockStateCfg.txt"};

// Reducing the records to their flags lets one comparison check the number of entries, their order
// and each lock at once.
std::vector<bool> Locks(const std::vector<BuildData>& list) {
  std::vector<bool> locks;
  for (const BuildData& d : list) locks.push_back(d.isLock);
  return locks;
}

std::vector<bool> Locks(const std::vector<StreetData>& list) {
  std::vector<bool> locks;
  for (const StreetData& d : list) locks.push_back(d.isLock);
  return locks;
}

// Reads isFinish from the mission records, not missionFinishList, which holds the same progress as
// integers. The two are checked separately because a line such as 7 has to arrive in the record as
// true.
std::vector<bool> Finished(const std::vector<MissionData>& list) {
  std::vector<bool> done;
  for (const MissionData& m : list) done.push_back(m.isFinish);
  return done;
}

class LoadDataTest : public DataFixture {
 protected:
  // Each test starts from the same small tables: 3, 2, 1, 1 and 2 buildings in BuildDataCfg1 to
  // BuildDataCfg5, three missions and three streets. The expected lists below depend on these
  // sizes, and a test that needs another table or progress file writes it over these before
  // loading.
  void SetUp() override {
    DataFixture::SetUp();
    WriteSmallTables();
  }
};

TEST_F(LoadDataTest, FirstStartCreatesEveryProgressFileWithItsDefaults) {
  LoadAll();

  // A progress file has one line per table entry, in table order, with a newline after the last.
  // Only the first building of table 1 and the first street start unlocked; the first entries of
  // the other building tables start locked.
  EXPECT_EQ(ReadData("BuildDataCfg1LockState.txt"), "False\nTrue\nTrue\n");
  EXPECT_EQ(ReadData("BuildDataCfg2LockState.txt"), "True\nTrue\n");
  EXPECT_EQ(ReadData("BuildDataCfg3LockState.txt"), "True\n");
  EXPECT_EQ(ReadData("BuildDataCfg4LockState.txt"), "True\n");
  EXPECT_EQ(ReadData("BuildDataCfg5LockState.txt"), "True\nTrue\n");
  EXPECT_EQ(ReadData("MissionFinishCfg.txt"), "0\n0\n0\n");
  EXPECT_EQ(ReadData("StreetLockStateCfg.txt"), "False\nTrue\nTrue\n");
  std::vector<std::string> expected = kProgressFiles;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DataEntries(), expected) << "the loader writes nothing else, and leaves no temporary file";

  // Street and mission progress lives in two places, the flag inside each record and a separate
  // list beside the records. A load has to fill both alike, because the saves write from the
  // separate lists.
  Global& g = Global::Instance();
  EXPECT_EQ(Locks(g.BuildDataList1), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Locks(g.BuildDataList2), (std::vector<bool>{true, true}));
  EXPECT_EQ(Locks(g.StreetDataList), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(g.streetLockList, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Finished(g.MissionDataList), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(g.missionFinishList, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(g.dialogList, (std::vector<std::string>{"Hello", "Place it"}));

  // One entry is checked field by field. Its numbers 102, 1, 8, 2 and 200 all differ, as do its
  // two flags, so a reader that mixed up two keys would fail here. population and starNum start at
  // 0.
  const BuildData& red2 = g.BuildDataList1[1];
  EXPECT_EQ(red2.buildId, 102);
  EXPECT_EQ(red2.colorType, 1);
  EXPECT_EQ(red2.floorNum, 8);
  EXPECT_TRUE(red2.hasRoof);
  EXPECT_FALSE(red2.hasBalcony);
  EXPECT_EQ(red2.missionId, 2);
  EXPECT_EQ(red2.unlockPopulation, 200);
  EXPECT_EQ(red2.population, 0);
  EXPECT_EQ(red2.starNum, 0);
  EXPECT_EQ(g.MissionDataList[2].missionName, "Balcony");
  EXPECT_EQ(g.MissionDataList[2].unlockPopulation, 400);
  EXPECT_EQ(g.StreetDataList[1].streetName, "Field");
  EXPECT_EQ(g.StreetDataList[1].streetDescribe, "second");
  EXPECT_EQ(g.StreetDataList[1].missionId, 4);
}

TEST_F(LoadDataTest, SecondStartWritesNothingAndRebuildsTheSameLists) {
  LoadAll();
  ostrel::Json first = GlobalState();
  // Old timestamps, so any rewrite shows even on a coarse clock.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  std::map<std::string, std::pair<std::string, fs::file_time_type>> before;
  for (const std::string& name : kProgressFiles) {
    fs::last_write_time(DataPath(name), old);
    // The time is read back after being set, because a file system may round it to its own
    // resolution and a comparison with the requested value could then fail without any rewrite.
    before[name] = {*ReadData(name), fs::last_write_time(DataPath(name))};
  }
  std::vector<std::string> entries = DataEntries();

  // The lists must be emptied between the two loads. A load keeps lists that are already filled,
  // so without this the second one would rebuild nothing and the comparison would prove nothing.
  ResetGameRecords();
  LoadAll();

  EXPECT_EQ(GlobalState(), first);
  EXPECT_EQ(DataEntries(), entries);
  for (const std::string& name : kProgressFiles) {
    EXPECT_EQ(ReadData(name), before[name].first) << name;
    EXPECT_EQ(fs::last_write_time(DataPath(name)), before[name].second) << name;
  }
}

TEST_F(LoadDataTest, ProgressLinesAcceptEveryLetterCaseAndAnyInteger) {
  // Spaces around a word are ignored as well as its case, so " fAlSe " unlocks the third building.
  // In the mission file below, any integer other than 0 counts as finished, which makes 7 true;
  // the street file shows that a carriage return before the newline does no harm.
  WriteData("BuildDataCfg1LockState.txt", "true\nTRUE\n fAlSe \n");
  WriteData("MissionFinishCfg.txt", "1\n7\n 0 \n");
  WriteData("StreetLockStateCfg.txt", "false\r\nFALSE\r\nTrue\r\n");
  LoadAll();

  Global& g = Global::Instance();
  EXPECT_EQ(Locks(g.BuildDataList1), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Finished(g.MissionDataList), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Locks(g.StreetDataList), (std::vector<bool>{false, false, true}));
}

TEST_F(LoadDataTest, ShortProgressFilesGiveTheMissingEntriesTheirFirstStartValue) {
  // An empty file is not the same as an absent one: it exists, so it is read and not created
  // again, and each entry falls back separately. BuildDataCfg2 has one line for two entries, so
  // the first takes False from the file and the second keeps its default True.
  WriteData("BuildDataCfg1LockState.txt", "");
  WriteData("BuildDataCfg2LockState.txt", "False\n");
  WriteData("MissionFinishCfg.txt", "1\n");
  WriteData("StreetLockStateCfg.txt", "");
  LoadAll();

  Global& g = Global::Instance();
  EXPECT_EQ(Locks(g.BuildDataList1), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Locks(g.BuildDataList2), (std::vector<bool>{false, true}));
  // The list is filled up to the length of the table and not left at the single line that was
  // read. Code that indexes it by mission depends on that.
  EXPECT_EQ(g.missionFinishList, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Finished(g.MissionDataList), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(g.streetLockList, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(ReadData("MissionFinishCfg.txt"), "1\n") << "loading writes nothing";

  // The city marks the next mission done by index; the save then writes every entry.
  g.missionFinishList[2] = 1;
  // A loader made on the spot is enough, since the saves take their values from Global and not
  // from the object that did the loading. The file grows here from one line to three.
  LoadData().SaveMissionData();
  EXPECT_EQ(ReadData("MissionFinishCfg.txt"), "1\n0\n1\n");
}

TEST_F(LoadDataTest, AnInvalidProgressLineTakesItsFirstStartValueWithAWarning) {
  // A bad line costs only its own entry: "maybe" gives the first building its default False, while
  // the two lines after it are still used as written.
  WriteData("BuildDataCfg1LockState.txt", "maybe\nFalse\nTrue\n");
  WriteData("MissionFinishCfg.txt", "1\ndone\n0\n");
  // A blank line in the middle holds its place and counts as invalid. The second street therefore
  // takes its default True and the third reads False; if the blank were skipped, the result would
  // be False, False, True.
  WriteData("StreetLockStateCfg.txt", "False\n\nFalse\n");
  LogCapture log = CaptureLog([&] { LoadAll(); });

  Global& g = Global::Instance();
  EXPECT_EQ(Locks(g.BuildDataList1), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(g.missionFinishList, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(g.streetLockList, (std::vector<bool>{false, true, false}));
  // One warning for each of the three bad lines. The line numbers in the messages count from 1,
  // unlike the entry numbers in the table errors further down, which count from 0.
  EXPECT_EQ(log.problems, 3);
  EXPECT_NE(log.text.find("BuildDataCfg1LockState.txt line 1"), std::string::npos) << log.text;
  EXPECT_NE(log.text.find("MissionFinishCfg.txt line 2"), std::string::npos) << log.text;
  EXPECT_NE(log.text.find("StreetLockStateCfg.txt line 2"), std::string::npos) << log.text;
}

TEST_F(LoadDataTest, ExtraProgressLinesAreKeptAndWrittenBack) {
  // Four lines for a table of three missions. The record list follows the table and the progress
  // list follows the file, so the two can differ in length and code must not take the size of one
  // for the other.
  WriteData("MissionFinishCfg.txt", "0\n0\n0\n1\n");
  WriteData("StreetLockStateCfg.txt", "False\nTrue\nTrue\nFalse\n");
  LoadAll();

  Global& g = Global::Instance();
  EXPECT_EQ(g.MissionDataList.size(), 3u);
  EXPECT_EQ(g.missionFinishList, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(g.streetLockList, (std::vector<bool>{false, true, true, false}));
  // The changes go into the separate lists and the records stay untouched, so the saved files show
  // which of the two the saves read. The fourth line has no record behind it and has to survive
  // the rewrite.
  g.missionFinishList[0] = 1;
  g.streetLockList[1] = false;
  LoadData loader;
  loader.SaveMissionData();
  loader.SaveStreetData();
  EXPECT_EQ(ReadData("MissionFinishCfg.txt"), "1\n0\n0\n1\n");
  EXPECT_EQ(ReadData("StreetLockStateCfg.txt"), "False\nFalse\nTrue\nFalse\n");
}

TEST_F(LoadDataTest, SavesRewriteOnlyFilesThatExistAndOnlyForTheFiveTableNames) {
  LoadAll();
  Global& g = Global::Instance();
  // Both tables are changed in memory before any save. A save that wrote the wrong table would
  // then turn the BuildDataCfg1 file into False, False, True and be noticed.
  g.BuildDataList2[0].isLock = false;
  g.BuildDataList1[1].isLock = false;
  LoadData loader;

  // The name must match in full and in case: a sixth table, a small first letter, a missing
  // number, a folder in front and an empty name are each ignored, and no file changes.
  for (const char* wrong : {"BuildDataCfg6", "buildDataCfg1", "BuildDataCfg", "Q_Cfg/BuildDataCfg1", ""})
    loader.SaveBuildData(wrong);
  EXPECT_EQ(ReadData("BuildDataCfg1LockState.txt"), "False\nTrue\nTrue\n");

  loader.SaveBuildData("BuildDataCfg2");
  EXPECT_EQ(ReadData("BuildDataCfg2LockState.txt"), "False\nTrue\n");
  EXPECT_EQ(ReadData("BuildDataCfg1LockState.txt"), "False\nTrue\nTrue\n") << "only the named table is saved";

  // Creating progress files is left to the load. A save that finds its file gone writes nothing,
  // so it cannot bring back progress that was deleted.
  ostrel::Files::Remove(DataPath("MissionFinishCfg.txt"));
  ostrel::Files::Remove(DataPath("BuildDataCfg1LockState.txt"));
  ostrel::Files::Remove(DataPath("StreetLockStateCfg.txt"));
  loader.SaveMissionData();
  loader.SaveBuildData("BuildDataCfg1");
  loader.SaveStreetData();
  EXPECT_FALSE(ReadData("MissionFinishCfg.txt"));
  EXPECT_FALSE(ReadData("BuildDataCfg1LockState.txt"));
  EXPECT_FALSE(ReadData("StreetLockStateCfg.txt"));
}

TEST_F(LoadDataTest, ALoadKeepsListsThatAreAlreadyFilled) {
  LoadAll();
  Global& g = Global::Instance();
  // These changes stay in memory only; the files and the guide text still hold the old values. If
  // the second load read them again, the lock would return to true and the text to "Hello".
  g.BuildDataList1[2].isLock = false;
  g.dialogList[0] = "changed";
  // The address alone would not prove much, because a vector that is cleared and refilled may
  // reuse its storage. It counts together with the changed values checked after the reload.
  const BuildData* element = &g.BuildDataList1[2];

  LoadAll();  // a reload of the main scene

  EXPECT_EQ(&g.BuildDataList1[2], element) << "references held by the city stay valid";
  EXPECT_FALSE(g.BuildDataList1[2].isLock);
  EXPECT_EQ(g.dialogList[0], "changed");
  EXPECT_EQ(g.BuildDataList1.size(), 3u);
}

TEST_F(LoadDataTest, EmptyDataRemovesExactlyTheProgressAndMapFilesAndALoadStartsOver) {
  LoadAll();
  Global& g = Global::Instance();
  g.BuildDataList1[1].isLock = false;
  g.missionFinishList[1] = 1;
  g.streetLockList[1] = false;
  LoadData loader;
  // The changed values are saved so that the files differ from the first-start ones. Otherwise the
  // final checks would also pass if the reset had left the old files in place.
  loader.SaveBuildData("BuildDataCfg1");
  loader.SaveMissionData();
  loader.SaveStreetData();
  // The city map belongs to the progress and has to go, while the damaged copy moved aside
  // earlier, the settings and the analytics must stay although they share the folder.
  WriteData("BuildMapDataJson.txt", "\xEF\xBB\xBF{\"buildFloorDatas\":[]}");
  WriteData("BuildMapDataJson.corrupt.txt", "kept");
  WriteData("settings.db", "kept");
  WriteData("analytics.jsonl", "kept");

  loader.EmptyData();

  EXPECT_EQ(DataEntries(),
            (std::vector<std::string>{"BuildMapDataJson.corrupt.txt", "analytics.jsonl", "settings.db"}));
  // The lists in memory have to be emptied along with the files. A load leaves filled lists alone,
  // so old progress would otherwise outlive the reset until the program ended.
  for (int table = 1; table <= 5; ++table) EXPECT_TRUE(g.BuildDataList(table)->empty()) << table;
  EXPECT_TRUE(g.MissionDataList.empty());
  EXPECT_TRUE(g.StreetDataList.empty());
  EXPECT_TRUE(g.missionFinishList.empty());
  EXPECT_TRUE(g.streetLockList.empty());
  EXPECT_EQ(g.dialogList.size(), 2u) << "the guide texts stay";

  loader.EmptyData();  // nothing left to delete: no error

  LoadAll();
  EXPECT_EQ(ReadData("BuildDataCfg1LockState.txt"), "False\nTrue\nTrue\n");
  EXPECT_EQ(ReadData("MissionFinishCfg.txt"), "0\n0\n0\n");
  EXPECT_EQ(ReadData("StreetLockStateCfg.txt"), "False\nTrue\nTrue\n");
  EXPECT_EQ(Locks(g.BuildDataList1), (std::vector<bool>{false, true, true}));
  // Still two texts and not four: the guide texts were kept by the reset, and the load does not
  // append to a list that is filled.
  EXPECT_EQ(g.dialogList.size(), 2u);
}

TEST_F(LoadDataTest, AnEntryLackingAKeyIsAnErrorNamingTheTableEntryAndKey) {
  WriteAsset("Q_Cfg/MissionCfg.json", R"([
    {"missionId": 1, "missionName": "A", "missionDescribe": "a", "unlockPopulation": 100},
    {"missionId": 2, "missionDescribe": "b", "unlockPopulation": 200},
    {"missionId": 3, "missionName": "C", "missionDescribe": "c", "unlockPopulation": 2.5}])");
  LogCapture log = CaptureLog([&] { LoadAll(); });

  // Each faulty key is reported once, and the load goes on with the remaining keys and entries.
  EXPECT_EQ(log.problems, 2) << log.text;
  EXPECT_NE(log.text.find("Q_Cfg/MissionCfg: entry [1] lacks the key \"missionName\""), std::string::npos)
      << log.text;
  EXPECT_NE(log.text.find("Q_Cfg/MissionCfg: entry [2] key \"unlockPopulation\" is not a 32-bit integer"),
            std::string::npos)
      << log.text;
  // The entries stay in place so each still pairs with its progress line.
  Global& g = Global::Instance();
  ASSERT_EQ(g.MissionDataList.size(), 3u);
  // A missing text reads as empty and a number of the wrong kind as 0. The other keys of the same
  // entry are still used, which is why entry [1] keeps its 200.
  EXPECT_EQ(g.MissionDataList[1].missionName, "");
  EXPECT_EQ(g.MissionDataList[1].unlockPopulation, 200);
  EXPECT_EQ(g.MissionDataList[2].unlockPopulation, 0);
}

// Values the rest of the game cannot work with (a tower of a billion floors, or of none; a colour
// or district that does not exist) are errors naming the entry and key, and read as the nearest
// value the game can finish with.
TEST_F(LoadDataTest, TableValuesOutOfRangeAreErrorsNamingEntryAndKeyAndReadAsTheNearestBound) {
  struct Case {
    std::string resource;
    std::string entry;  // replaces the table's entry [0]
    std::string key;
    std::string message;
    // A function and not a value, because it must run after the load of its own case. Each round
    // empties and refills the lists, so an element looked up when the cases are built would not be
    // the one under test.
    std::function<int()> read;
    int expected;
  };
  Global& g = Global::Instance();
  // A valid building entry. Each building case changes exactly one value in it, so exactly one
  // error can be expected.
  const std::string level = R"("buildId": 101, "colorType": 1, "floorNum": 6, "hasRoof": false, )"
                            R"("hasBalcony": false, "missionId": 0, "unlockPopulation": 0)";
  auto levelWith = [&](const std::string& key, const std::string& value) {
    std::string text = "{" + level + "}";
    // Finds where the value starts: the key's length plus 4 for its two quotes, the colon and the
    // space. The key must occur in the text above in just that spacing, since a failed search is
    // not checked.
    size_t at = text.find("\"" + key + "\": ") + key.size() + 4;
    // The old value ends at the next comma, or at the closing brace for the last key. With
    // floorNum and "0", the part "floorNum": 6, becomes "floorNum": 0, and the rest stays as it
    // was.
    return text.substr(0, at) + value + text.substr(text.find_first_of(",}", at));
  };
  // Values above a range read as its upper bound and those below as its lower, so 1000000000
  // floors become 1000 and both 0 and -3 become 1. A missionId of 0 is accepted in a building or
  // street, but in the mission table itself the lowest is 1.
  const Case cases[] = {
      {"BuildDataCfg1", levelWith("floorNum", "1000000000"), "floorNum", "is 1000000000, outside 1 to 1000",
       [&] { return g.BuildDataList1[0].floorNum; }, 1000},
      {"BuildDataCfg1", levelWith("floorNum", "0"), "floorNum", "is 0, outside 1 to 1000",
       [&] { return g.BuildDataList1[0].floorNum; }, 1},
      {"BuildDataCfg1", levelWith("floorNum", "-3"), "floorNum", "is -3",
       [&] { return g.BuildDataList1[0].floorNum; }, 1},
      {"BuildDataCfg1", levelWith("colorType", "99"), "colorType", "is 99, outside 1 to 5",
       [&] { return g.BuildDataList1[0].colorType; }, 5},
      {"BuildDataCfg1", levelWith("colorType", "0"), "colorType", "is 0",
       [&] { return g.BuildDataList1[0].colorType; }, 1},
      {"BuildDataCfg1", levelWith("unlockPopulation", "-1"), "unlockPopulation", "is -1",
       [&] { return g.BuildDataList1[0].unlockPopulation; }, 0},
      {"BuildDataCfg1", levelWith("missionId", "-2"), "missionId", "is -2",
       [&] { return g.BuildDataList1[0].missionId; }, 0},
      {"StreetDataCfg",
       R"({"streetId": 9, "streetName": "Bay", "streetDescribe": "", "missionId": 0, "unlockPopulation": 0})",
       "streetId", "is 9, outside 1 to 5", [&] { return g.StreetDataList[0].streetId; }, 5},
      {"MissionCfg",
       R"({"missionId": 0, "missionName": "A", "missionDescribe": "", "unlockPopulation": 100})", "missionId",
       "is 0, outside 1 to", [&] { return g.MissionDataList[0].missionId; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ResetGameRecords();
    // Puts back the table spoiled by the case before. Without it, the street and mission cases
    // would still load the faulty building table and count two errors instead of one.
    WriteSmallTables();
    const std::string path = assets_.string() + "/Q_Cfg/" + c.resource + ".json";
    std::string table = *ostrel::Files::ReadText(path);
    // The first closing brace ends entry [0] because the entries hold no nested objects.
    // Everything around that entry is kept, so the table stays an array of the same length.
    const size_t open = table.find('{'), close = table.find('}', open);
    WriteAsset("Q_Cfg/" + c.resource + ".json", table.substr(0, open) + c.entry + table.substr(close + 1));

    LogCapture log = CaptureLog([&] { LoadAll(); });
    EXPECT_EQ(log.problems, 1) << log.text;
    EXPECT_NE(log.text.find("Q_Cfg/" + c.resource + ": entry [0] key \"" + c.key + "\" " + c.message),
              std::string::npos)
        << log.text;
    EXPECT_EQ(c.read(), c.expected);
  }
}

TEST_F(LoadDataTest, ATableTheGameCannotDoWithoutIsAnErrorWhenEmpty) {
  for (const std::string resource : {"BuildDataCfg3", "StreetDataCfg"}) {
    ResetGameRecords();
    WriteSmallTables();
    // An empty array parses and has the right top level, so the only thing left to complain about
    // is the lack of entries.
    WriteAsset("Q_Cfg/" + resource + ".json", "[]");
    LogCapture log = CaptureLog([&] { LoadAll(); });
    EXPECT_EQ(log.problems, 1) << log.text;
    EXPECT_NE(log.text.find("Q_Cfg/" + resource + ": has no entries"), std::string::npos) << log.text;
  }
}

TEST_F(LoadDataTest, ATableThatDoesNotParseIsAnErrorAndLeavesItsProgressFileAlone) {
  WriteAsset("Q_Cfg/BuildDataCfg2.json", "[{\"buildId\": 201,\n \"colorType\" 2}]");
  WriteAsset("Q_Cfg/StreetDataCfg.json", "{\"streetId\": 1}");
  // Both lines differ from the defaults of that table, True and True, so a load that rewrote the
  // file would be visible.
  WriteData("BuildDataCfg2LockState.txt", "False\nFalse\n");
  LogCapture log = CaptureLog([&] { LoadAll(); });

  EXPECT_EQ(log.problems, 2) << log.text;
  EXPECT_NE(log.text.find("Q_Cfg/BuildDataCfg2: does not parse"), std::string::npos) << log.text;
  EXPECT_NE(log.text.find("line 2"), std::string::npos) << "the position of the fault: " << log.text;
  EXPECT_NE(log.text.find("Q_Cfg/StreetDataCfg: the top level is not an array"), std::string::npos)
      << log.text;

  Global& g = Global::Instance();
  EXPECT_TRUE(g.BuildDataList2.empty());
  EXPECT_TRUE(g.StreetDataList.empty());
  EXPECT_TRUE(g.streetLockList.empty());
  EXPECT_EQ(ReadData("BuildDataCfg2LockState.txt"), "False\nFalse\n")
      << "saved progress survives a broken table";
  // A table that gave no entries gets no progress file either, not even an empty one.
  EXPECT_FALSE(ReadData("StreetLockStateCfg.txt"));
  EXPECT_EQ(g.BuildDataList1.size(), 3u) << "the other tables still load";
  EXPECT_EQ(g.MissionDataList.size(), 3u);
}

TEST_F(LoadDataTest, TheComponentFillsTheHolderWhenItsObjectIsCreated) {
  // Starts at 0, so the final check also fails if the probe never starts.
  size_t dialogsSeenByStart = 0;
  struct Probe : ostrel::Component {
    size_t* seen = nullptr;
    void OnStart() override { *seen = Global::Instance().dialogList.size(); }
    std::string_view TypeName() const override { return "Probe"; }
  };
  LoadScene([&] {
    // Another object's before-first-frame step already sees the lists.
    ostrel::SceneObject::Create("Probe").AddComponent<Probe>().seen = &dialogsSeenByStart;
    ostrel::SceneObject::Create("LoadData").AddComponent<LoadData>();
  });
  ASSERT_NE(LoadData::Instance(), nullptr);
  EXPECT_EQ(LoadData::Instance()->gameObject().name(), "LoadData");
  // Checked before the first Step: creating the component is enough to fill the lists, and no
  // frame has to pass.
  EXPECT_EQ(Global::Instance().BuildDataList1.size(), 3u);
  // The probe was created before the loader, so its OnStart would find no texts if the loader
  // waited for its own first frame.
  Step();
  EXPECT_EQ(dialogsSeenByStart, 2u);

  ostrel::Json state = ostrel::Json::MakeObject();
  ostrel::FieldWriter out(state);
  LoadData::Instance()->Describe(out);
  EXPECT_EQ(state["BuildDataList1"][0]["buildId"].AsInt(), 101);
  EXPECT_EQ(state["streetLockList"][1].AsBool(), true);

  ostrel::Destroy(&LoadData::Instance()->gameObject());
  // The instance is looked up only after a further Step, so the test does not demand that it
  // disappears within the Destroy call itself.
  Step();
  EXPECT_EQ(LoadData::Instance(), nullptr);
}

}  // namespace
}  // namespace ostrel::test
