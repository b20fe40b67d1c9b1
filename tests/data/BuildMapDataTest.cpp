// The city map file: its exact format, reading it back, and what happens when it is missing,
// damaged or cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFixture.h"
#include "data/BuildMapData.h"
#include "data/BuildMapFile.h"
#include "engine/store/AtomicWrite.h"
#include "platform/Files.h"
#include "platform/Scene.h"

namespace ostrel::test {
namespace {

// The three bytes of the UTF-8 byte order mark, which saved maps begin with.
const std::string kBom = "\xEF\xBB\xBF";

// The arguments follow the order of the keys in the saved file. Six of them are plain ints, so the
// compiler will not notice two that are swapped.
BuildFloorData Tower(int street, int area, int color, int pop, int stars, int model, bool perfect) {
  BuildFloorData d;
  d.streetId = street;
  d.areaId = area;
  d.colorType = color;
  d.pop = pop;
  d.starNum = stars;
  d.typeBuildId = model;
  d.perfectBuid = perfect;
  return d;
}

class BuildMapDataTest : public DataFixture {
 protected:
  void TearDown() override {
    // A failed ASSERT leaves a test body before its own reset of the hook. Clearing it here keeps
    // an injected fault from reaching the saves of later tests in the same process.
    ostrel::detail::SetAtomicWriteHook({});
    DataFixture::TearDown();
  }
};

TEST_F(BuildMapDataTest, NewRecordsStartEmpty) {
  BuildMapData map;
  EXPECT_TRUE(map.buildFloorDatas.empty());
  EXPECT_EQ(BuildFloorData(), Tower(0, 0, 0, 0, 0, 0, false));
}

TEST_F(BuildMapDataTest, TwoTowersAreWrittenAsOneCompactLineAndReadBackTheSame) {
  BuildMapData map;
  map.buildFloorDatas = {Tower(1, 5, 2, 120, 3, 4, true), Tower(3, 24, 1, 7, 0, 0, false)};

  ASSERT_TRUE(BuildMapFile::Save(map));
  // The comparison is byte for byte: key order, no spaces and no line feed at the end. A change in
  // the JSON writer that keeps the meaning but alters the layout fails here.
  EXPECT_EQ(
      ReadData("BuildMapDataJson.txt"),
      kBom +
          R"({"buildFloorDatas":[)"
          R"({"streetId":1,"areaId":5,"colorType":2,"pop":120,"starNum":3,"typeBuildId":4,"perfectBuid":true},)"
          R"({"streetId":3,"areaId":24,"colorType":1,"pop":7,"starNum":0,"typeBuildId":0,"perfectBuid":false}]})");

  BuildMapData back;
  ASSERT_TRUE(BuildMapFile::Load(back));
  EXPECT_EQ(back.buildFloorDatas, map.buildFloorDatas);
}

TEST_F(BuildMapDataTest, AnEmptyMapIsTheObjectWithAnEmptyArray) {
  EXPECT_EQ(BuildMapData().ToFileText(), kBom + R"({"buildFloorDatas":[]})");
  auto back = BuildMapData::FromFileText(BuildMapData().ToFileText());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->buildFloorDatas.empty());
}

TEST_F(BuildMapDataTest, KeysAreMatchedByNameWithOrWithoutByteOrderMark) {
  // Both rounds use shuffled keys, extra spaces and an unknown key, none of which may change the
  // record. Only the writer is strict about layout.
  for (std::string prefix : {kBom, std::string()}) {
    auto map = BuildMapData::FromFileText(prefix + R"({ "buildFloorDatas" : [
        {"perfectBuid": true, "pop": 55, "typeBuildId": 2, "starNum": 1, "colorType": 3, "areaId": 9,
         "streetId": 2, "extra": "ignored"} ] })");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->buildFloorDatas.size(), 1u);
    EXPECT_EQ(map->buildFloorDatas[0], Tower(2, 9, 3, 55, 1, 2, true));
  }
}

// Of the six entries, street 9, area -1, model 7 and the bare 42 are dropped with one problem
// each. The last entry repeats street 1, area 3 and replaces the first, which is the fifth
// problem, so a single tower with 30 people remains.
TEST_F(BuildMapDataTest, TowersNoCellCanHoldAreLeftOutAndARepeatedCellKeepsTheLastTower) {
  LogCapture log = CaptureLog([&] {
    auto map = BuildMapData::FromFileText(
        kBom +
        R"({"buildFloorDatas":[)"
        R"({"streetId":1,"areaId":3,"colorType":1,"pop":10,"starNum":1,"typeBuildId":1,"perfectBuid":false},)"
        R"({"streetId":9,"areaId":3,"colorType":1,"pop":10,"starNum":1,"typeBuildId":1,"perfectBuid":false},)"
        R"({"streetId":1,"areaId":-1,"colorType":1,"pop":10,"starNum":1,"typeBuildId":1,"perfectBuid":false},)"
        R"({"streetId":1,"areaId":4,"colorType":1,"pop":10,"starNum":1,"typeBuildId":7,"perfectBuid":false},)"
        R"(42,)"
        R"({"streetId":1,"areaId":3,"colorType":2,"pop":30,"starNum":2,"typeBuildId":1,"perfectBuid":true}]})");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->buildFloorDatas.size(), 1u);
    EXPECT_EQ(map->buildFloorDatas[0], Tower(1, 3, 2, 30, 2, 1, true));
  });
  EXPECT_EQ(log.problems, 5) << log.text;
}

TEST_F(BuildMapDataTest, AFileThatIsNotACityMapIsMovedAsideAndTheCityStartsEmpty) {
  // Three kinds of damage: text cut off in the middle, valid JSON whose top level is an array, and
  // an object whose list is a number.
  const std::vector<std::string> damaged = {kBom + R"({"buildFloorDatas":[{"streetId":1,)", "[1, 2]",
                                            R"({"buildFloorDatas": 5})"};
  for (size_t i = 0; i < damaged.size(); ++i) {
    WriteData("BuildMapDataJson.txt", damaged[i]);
    BuildMapData map;
    // The map starts with a tower so that an empty result proves Load cleared it.
    map.buildFloorDatas = {Tower(1, 1, 1, 1, 1, 1, false)};
    // Load answers true even for a damaged file, because the city can go on with an empty map.
    // False is kept for the case where there is no file and no package copy.
    LogCapture log = CaptureLog([&] { EXPECT_TRUE(BuildMapFile::Load(map)); });

    EXPECT_TRUE(map.buildFloorDatas.empty());
    EXPECT_EQ(log.problems, 1) << log.text;
    EXPECT_NE(log.text.find("moved to"), std::string::npos) << log.text;
    EXPECT_FALSE(ReadData("BuildMapDataJson.txt"));
    // The first damaged file takes the plain name and later ones count from 2, so i = 1 gives
    // "corrupt-2" and i = 2 gives "corrupt-3". No earlier copy is overwritten.
    std::string aside = i == 0 ? "BuildMapDataJson.corrupt.txt"
                               : "BuildMapDataJson.corrupt-" + std::to_string(i + 1) + ".txt";
    EXPECT_EQ(ReadData(aside), damaged[i]) << "earlier copies are kept too";
  }
}

TEST_F(BuildMapDataTest, AMapPathThatCannotBeReadIsLeftAlone) {
  // A folder under the file's name makes a path that exists but cannot be read as a file.
  std::filesystem::create_directory(DataPath("BuildMapDataJson.txt"));
  BuildMapData map;
  map.buildFloorDatas = {Tower(1, 1, 1, 1, 1, 1, false)};
  LogCapture log = CaptureLog([&] { EXPECT_TRUE(BuildMapFile::Load(map)); });
  EXPECT_TRUE(map.buildFloorDatas.empty());
  EXPECT_EQ(log.problems, 1) << log.text;
  // Nothing is moved aside here, unlike with damaged content: a failed read says nothing about
  // what is stored, so the path keeps its name.
  EXPECT_EQ(DataEntries(), (std::vector<std::string>{"BuildMapDataJson.txt"}));
  EXPECT_TRUE(std::filesystem::is_directory(DataPath("BuildMapDataJson.txt")));
}

TEST_F(BuildMapDataTest, AMissingFileIsCopiedFromThePackage) {
  const std::string packaged =
      kBom +
      R"({"buildFloorDatas":[{"streetId":2,"areaId":1,"colorType":1,"pop":3,"starNum":0,"typeBuildId":0,"perfectBuid":false}]})";
  WriteAsset("StreamingAssets/BuildMapDataJson.txt", packaged);
  BuildMapData map;
  CaptureLog([&] { ASSERT_TRUE(BuildMapFile::Load(map)); });
  // The package text is stored unchanged, byte order mark included, and not parsed and written
  // again.
  EXPECT_EQ(ReadData("BuildMapDataJson.txt"), packaged);
  ASSERT_EQ(map.buildFloorDatas.size(), 1u);
  EXPECT_EQ(map.buildFloorDatas[0].streetId, 2);
}

TEST_F(BuildMapDataTest, AMissingFileWithoutAPackageCopyKeepsTheMapInMemory) {
  BuildMapData map;
  map.buildFloorDatas = {Tower(1, 2, 1, 40, 1, 1, false)};
  // This is the case where Load returns false, and then the caller's map must stay as it was. The
  // tower put in above would be gone if Load cleared the map before it had a file.
  LogCapture log = CaptureLog([&] { EXPECT_FALSE(BuildMapFile::Load(map)); });
  EXPECT_NE(log.text.find("BuildMapDataJson Copy failed !"), std::string::npos) << log.text;
  EXPECT_EQ(map.buildFloorDatas.size(), 1u);
  EXPECT_TRUE(DataEntries().empty());
}

// The failure is said once for the session with the error's text, and on screen; the next
// placement tries again without a word.
TEST_F(BuildMapDataTest, AFailedWriteIsSaidOnceAndKeepsTheOldFile) {
  BuildMapData map;
  map.buildFloorDatas = {Tower(1, 2, 1, 40, 1, 1, false)};
  ASSERT_TRUE(BuildMapFile::Save(map));
  const std::string saved = *ReadData("BuildMapDataJson.txt");

  // Only the rename step fails, so the steps before it run as usual. The old file is replaced by
  // that last step alone, which is why its content must survive.
  ostrel::detail::SetAtomicWriteHook([](ostrel::detail::AtomicWriteStep step, std::string_view) {
    return step == ostrel::detail::AtomicWriteStep::Rename ? ostrel::detail::AtomicWriteFault::Fail
                                                           : ostrel::detail::AtomicWriteFault::None;
  });
  map.buildFloorDatas.push_back(Tower(1, 3, 2, 10, 0, 0, false));
  LogCapture log = CaptureLog([&] { EXPECT_FALSE(BuildMapFile::Save(map)); });
  // The second failure still returns false but logs nothing, so callers have to rely on the result
  // and not on the log.
  LogCapture again = CaptureLog([&] { EXPECT_FALSE(BuildMapFile::Save(map)); });
  ostrel::detail::SetAtomicWriteHook({});

  EXPECT_EQ(log.problems, 1) << log.text;
  EXPECT_NE(log.text.find("progress cannot be saved in " + dataDir()), std::string::npos) << log.text;
  EXPECT_NE(log.text.find("BuildMapDataJson.txt failed at rename"), std::string::npos) << log.text;
  EXPECT_EQ(again.problems, 0) << again.text;
  EXPECT_NE(ostrel::Files::CannotSaveNotice().find(dataDir()), std::string::npos);
  EXPECT_EQ(ReadData("BuildMapDataJson.txt"), saved);
  // A failed save does not roll back the map in memory, so the next successful save writes both
  // towers.
  EXPECT_EQ(map.buildFloorDatas.size(), 2u);
  EXPECT_TRUE(BuildMapFile::Save(map)) << "a later save that can write, writes";
}

}  // namespace
}  // namespace ostrel::test

TEST(BuildFloorDataDump, ListsTheSevenFieldsWithTheirValues) {
  BuildFloorData d;
  d.streetId = 2;
  d.areaId = 17;
  d.pop = 340;
  d.perfectBuid = true;
  ostrel::Json listed = ostrel::Json::MakeObject();
  ostrel::FieldWriter out(listed);
  d.Describe(out);
  // Describe and ToJson must give the same fields and values, so a field added to one and not to
  // the other fails here.
  EXPECT_EQ(listed, d.ToJson());
  EXPECT_EQ(listed["pop"].AsInt(), 340);
}
