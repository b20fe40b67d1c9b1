/*
 * Fills the shared Global lists by joining each configuration table with its progress file, entry
 * by entry, and writes progress back on request. Tables supply the fixed values and progress files
 * the lock or finished state, matched by position rather than by id. An empty list is the signal
 * to load, so EmptyData clears the lists as well as the files. The table texts and progress lists
 * are ready before OnStart asks the build screen to show them.
 */
#include "data/LoadData.h"

#include <limits>

#include "city/UIManager.h"
#include "data/AndroidFileHelper.h"
#include "data/BuildMapFile.h"
#include "data/ConfigTable.h"
#include "data/Global.h"
#include "data/ProgressFile.h"

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are initialised.
ostrel::Ref<LoadData>& Registered() {
  static ostrel::Ref<LoadData> instance;
  return instance;
}

std::string TableName(int table) {
  return "BuildDataCfg" + std::to_string(table);
}

// Table 1, for example, keeps its locks in "BuildDataCfg1LockState.txt".
std::string LockFile(std::string_view cfg) {
  return std::string(cfg) + std::string(LoadData::kLockFileSuffix);
}

// Only the first level of the first tower type is open at first start.
bool FirstStartLock(std::string_view cfg, size_t entry) {
  return !(cfg == "BuildDataCfg1" && entry == 0);
}

// What the rest of the game can work with; a table value outside is reported and clamped.
constexpr int kAny = std::numeric_limits<int>::max();
constexpr int kColorTypes = 5;    // red .. black
constexpr int kMaxFloors = 1000;  // the tallest tower a stacking game is built and measured for
constexpr int kDistricts = 5;     // district grids of the island
// Build and street entries may hold this value, but a mission's own id starts one above it, so no
// mission can be mistaken for "none".
constexpr int kNoMission = 0;     // "missionId" 0: open from the start

// Only the first street is open at first start.
bool FirstStartStreetLock(size_t entry) {
  return entry != 0;
}

}  // namespace

LoadData* LoadData::Instance() {
  return Registered().get();
}

LoadData::~LoadData() {
  // A loader created later may have registered itself already; destroying the old one must not
  // remove the new registration.
  if (Registered().get() == this) Registered().reset();
}

void LoadData::OnCreate() {
  Registered() = ostrel::Ref<LoadData>(this);
  LoadDialogData();
  LoadBuildData();
  LoadMissionData();
  LoadStreetData();
}

void LoadData::OnStart() {
  // The build screen may be absent, in which case the loaded data simply waits in Global.
  if (UIManager* ui = UIManager::Instance()) {
    ui->LoadStreetLock();
    ui->CheckTypeSprite();
  }
}

void LoadData::Describe(ostrel::FieldWriter& out) const {
  Global::Instance().Describe(out);
}

void LoadData::LoadDialogData() {
  Global& g = Global::Instance();
  if (!g.dialogList.empty()) return;
  std::optional<ConfigTable> table = ConfigTable::Load("Q_Cfg/DialogCfg");
  if (!table) return;
  for (size_t i = 0; i < table->size(); ++i) g.dialogList.push_back(table->Text(i, "des"));
}

void LoadData::LoadBuildData() {
  Global& g = Global::Instance();
  // The dereference relies on BuildDataList returning a list for every number from 1 to 5.
  for (int table = 1; table <= 5; ++table) DoLoadBuildData(*g.BuildDataList(table), TableName(table));
}

void LoadData::DoLoadBuildData(std::vector<BuildData>& buildList, const std::string& cfgPath) {
  if (!buildList.empty()) return;
  std::optional<ConfigTable> table = ConfigTable::Load("Q_Cfg/" + cfgPath);
  if (!table) return;  // reported; the progress file stays as it is for a fixed table
  table->RequireEntries();
  const size_t n = table->size();
  const std::string file = LockFile(cfgPath);
  auto firstStart = [&](size_t i) { return FirstStartLock(cfgPath, i); };
  // Only a missing file is written here. An existing one is left alone even if its lines are
  // damaged or too few, and the read below fills the gaps in memory.
  if (!AndroidFileHelper::JudgeFileExists(file)) {
    std::vector<bool> locks(n);
    for (size_t i = 0; i < n; ++i) locks[i] = firstStart(i);
    ProgressFile::WriteLocks(file, locks);
  }
  // The result has at least n values, so locks[i] is in range below. With 5 entries and 3 valid
  // lines, entries 3 and 4 take their first-start lock. Lines past the table are ignored here.
  std::vector<bool> locks = ProgressFile::ReadLocks(file, n, firstStart);
  buildList.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    buildList.emplace_back(table->Int(i, "buildId", 0, kAny), table->Int(i, "colorType", 1, kColorTypes),
                           table->Int(i, "floorNum", 1, kMaxFloors), table->Bool(i, "hasRoof"),
                           table->Bool(i, "hasBalcony"), table->Int(i, "missionId", kNoMission, kAny),
                           locks[i], table->Int(i, "unlockPopulation", 0, kAny));
  }
}

void LoadData::LoadMissionData() {
  Global& g = Global::Instance();
  if (!g.MissionDataList.empty()) return;
  std::optional<ConfigTable> table = ConfigTable::Load("Q_Cfg/MissionCfg");
  if (!table) return;
  const size_t n = table->size();
  // The list read from the file may be longer than the table. The extra values stay in
  // missionFinishList, and SaveMissionData writes them back.
  if (AndroidFileHelper::JudgeFileExists(kMissionFile)) {
    g.missionFinishList = ProgressFile::ReadFinished(kMissionFile, n);
  } else {
    g.missionFinishList.assign(n, 0);
    ProgressFile::WriteFinished(kMissionFile, g.missionFinishList);
  }
  g.MissionDataList.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // The lower bound of 1 means that a missing or mistyped id reads as 1, not as 0.
    g.MissionDataList.emplace_back(table->Int(i, "missionId", kNoMission + 1, kAny),
                                   table->Text(i, "missionName"), table->Text(i, "missionDescribe"),
                                   g.missionFinishList[i] != 0, table->Int(i, "unlockPopulation", 0, kAny));
  }
}

void LoadData::LoadStreetData() {
  Global& g = Global::Instance();
  if (!g.StreetDataList.empty()) return;
  std::optional<ConfigTable> table = ConfigTable::Load("Q_Cfg/StreetDataCfg");
  if (!table) return;
  table->RequireEntries();
  const size_t n = table->size();
  if (AndroidFileHelper::JudgeFileExists(kStreetFile)) {
    g.streetLockList = ProgressFile::ReadLocks(kStreetFile, n, FirstStartStreetLock);
  } else {
    // This must give the same start state as FirstStartStreetLock, which fills in for unreadable
    // or missing lines when the file exists.
    g.streetLockList.assign(n, true);
    if (n > 0) g.streetLockList[0] = false;
    ProgressFile::WriteLocks(kStreetFile, g.streetLockList);
  }
  g.StreetDataList.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // The lock is passed on from streetLockList, and SaveStreetData writes that list. Code that
    // opens a street must update streetLockList too, or the change is lost on the next start.
    g.StreetDataList.emplace_back(table->Int(i, "streetId", 1, kDistricts), table->Text(i, "streetName"),
                                  table->Text(i, "streetDescribe"),
                                  table->Int(i, "missionId", kNoMission, kAny), g.streetLockList[i],
                                  table->Int(i, "unlockPopulation", 0, kAny));
  }
}

namespace {
// Kept between saves (main thread only) and made at start with room to spare: placing a tower
// saves, and a save allocates nothing.
struct BuildDataSave {
  std::string file;
  std::vector<bool> locks;
  BuildDataSave() {
    file.reserve(128);
    locks.reserve(1024);
  }
} g_buildDataSave;
}  // namespace

void LoadData::SaveBuildData(std::string_view cfg) {
  std::string& file = g_buildDataSave.file;
  std::vector<bool>& locks = g_buildDataSave.locks;
  for (int table = 1; table <= 5; ++table) {
    // The name is compared with the known tables before it is used to build a file name, so an
    // unknown one touches no file.
    if (cfg != TableName(table)) continue;
    file.assign(cfg).append(kLockFileSuffix);
    if (!AndroidFileHelper::JudgeFileExists(file)) return;
    locks.clear();
    // Build locks have no separate list in Global: the isLock of each record is what gets saved,
    // in table order, so the list must keep that order.
    for (const BuildData& d : *Global::Instance().BuildDataList(table)) locks.push_back(d.isLock);
    ProgressFile::WriteLocks(file, locks);
    return;
  }
}

void LoadData::SaveMissionData() {
  if (!AndroidFileHelper::JudgeFileExists(kMissionFile)) return;
  // The source is missionFinishList, not the isFinish of the mission records, so a finished
  // mission has to be marked in that list to be saved.
  ProgressFile::WriteFinished(kMissionFile, Global::Instance().missionFinishList);
}

void LoadData::SaveStreetData() {
  if (!AndroidFileHelper::JudgeFileExists(kStreetFile)) return;
  ProgressFile::WriteLocks(kStreetFile, Global::Instance().streetLockList);
}

void LoadData::EmptyData() {
  // Both halves of the reset are needed. A file left behind would bring the old progress back at
  // the next load, and a list left filled would make its load step return early.
  for (int table = 1; table <= 5; ++table) AndroidFileHelper::DeleteFile(LockFile(TableName(table)));
  AndroidFileHelper::DeleteFile(kMissionFile);
  AndroidFileHelper::DeleteFile(kStreetFile);
  AndroidFileHelper::DeleteFile(BuildMapFile::kFileName);

  // Pointers and references to elements of these lists become invalid here. The guide texts hold
  // no progress and can stay.
  Global& g = Global::Instance();
  g.MissionDataList.clear();
  g.StreetDataList.clear();
  for (int table = 1; table <= 5; ++table) g.BuildDataList(table)->clear();
  g.missionFinishList.clear();
  g.streetLockList.clear();
  if (UIManager* ui = UIManager::Instance()) ui->EmptyType();
}
