// Disk conditions that must never lose a save silently, played by the real program over real
// files and permissions. Permissions do not bind root, so as root the game runs as "nobody".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Files.h"
#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;

// A two-tower city, as the game writes it.
const std::string kCity =
    "\xEF\xBB\xBF{\"buildFloorDatas\":[{\"streetId\":1,\"areaId\":0,\"colorType\":1,\"pop\":60,\"starNum\":2,"
    "\"typeBuildId\":1,\"perfectBuid\":false},{\"streetId\":1,\"areaId\":1,\"colorType\":1,\"pop\":40,"
    "\"starNum\":1,\"typeBuildId\":0,\"perfectBuid\":false}]}";

class HostileDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir("ostrel-hostile-disk");
    data_ = root_ / "data";
    out_ = root_ / "out";
    fs::create_directories(data_);
    fs::create_directories(out_);
    for (const fs::path& p : {root_, out_}) fs::permissions(p, fs::perms::all);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(data_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }

  // One placed tower, played by a user who may not do what root may.
  ProgramRun PlayOneTower() {
    const std::string home = "HOME=" + out_.string() + " XDG_RUNTIME_DIR=" + out_.string();
    const std::string user = geteuid() == 0 ? " setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    return RunOstrel({"--headless", "--autoplay", "--towers", "1", "--seed", "7", "--data-dir",
                      data_.string(), "--dump", (out_ / "dump.json").string()},
                     home + user);
  }

  // The on-screen notice as the dump shows it, or empty when there is none.
  std::string NoticeText() const {
    std::optional<std::string> text = Files::ReadText((out_ / "dump.json").string());
    if (!text) return "no dump";
    std::optional<Json> dump = Json::Parse(*text);
    if (!dump) return "no dump";
    for (const Json& object : (*dump)["objects"].elements())
      if (object["path"].AsString() == "SaveNotice/Strip/Text" && object["active"].AsBool())
        return object["ui"]["text"].AsString();
    return {};
  }

  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  fs::path root_, data_, out_;
};

TEST_F(HostileDiskTest, AnUnwritableDataFolderIsSaidOnceInTheLogAndOnScreenAndThePlayGoesOn) {
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  ProgramRun run = PlayOneTower();

  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run.output, "progress cannot be saved in " + data_.string()), 1u) << run.output;
  EXPECT_EQ(Count(run.output, "[error]"), 1u) << "no flood:\n" << run.output;
  EXPECT_NE(run.output.find("towers placed 1"), std::string::npos) << "the bot played on:\n" << run.output;
  const std::string notice = NoticeText();
  EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
  EXPECT_NE(notice.find(data_.string()), std::string::npos) << notice;
  EXPECT_TRUE(fs::is_empty(data_));
}

// Saved files the game cannot read hold progress it cannot see: writing them from what it knows
// would lose that progress, so they stay exactly as they are, and the player is told.
TEST_F(HostileDiskTest, SavedFilesThatCannotBeReadAreNeverReplaced) {
  fs::permissions(data_, fs::perms::all);
  const std::string missions = "1\n1\n0\n";
  for (const auto& [name, text] :
       {std::pair{"BuildMapDataJson.txt", kCity}, {"MissionFinishCfg.txt", missions}}) {
    std::ofstream(data_ / name, std::ios::binary) << text;
    fs::permissions(data_ / name, fs::perms::none);
  }
  ProgramRun run = PlayOneTower();

  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run.output, "progress cannot be saved in " + data_.string()), 1u) << run.output;
  EXPECT_NE(run.output.find("BuildMapDataJson.txt cannot be read"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("MissionFinishCfg.txt cannot be read"), std::string::npos) << run.output;
  EXPECT_NE(NoticeText().find(data_.string()), std::string::npos) << NoticeText();
  EXPECT_EQ(Files::ReadText((data_ / "BuildMapDataJson.txt").string()), kCity);
  EXPECT_EQ(Files::ReadText((data_ / "MissionFinishCfg.txt").string()), missions);
  EXPECT_EQ(fs::status(data_ / "BuildMapDataJson.txt").permissions(), fs::perms::none);
}

}  // namespace
}  // namespace ostrel::test
