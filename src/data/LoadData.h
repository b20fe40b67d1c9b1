#pragma once
// The loader of the main scene: when its object is created it fills Global from the
// configuration tables and the progress files, creating missing progress files with their
// first-start content. It also saves the progress files and resets them. Each load step does
// nothing when its list is already filled, so a scene reload keeps the progress in memory.
#include <string>
#include <string_view>
#include <vector>

#include "data/BuildData.h"
#include "platform/Scene.h"

class LoadData : public ostrel::Component {
 public:
  static constexpr std::string_view kMissionFile = "MissionFinishCfg.txt";
  static constexpr std::string_view kStreetFile = "StreetLockStateCfg.txt";
  static constexpr std::string_view kLockFileSuffix = "LockState.txt";

  // The registered loader; null before one was created or after it was destroyed.
  static LoadData* Instance();

  ~LoadData() override;
  void OnCreate() override;
  // Shows the district locks and the available tower types once the build screen exists.
  void OnStart() override;
  std::string_view TypeName() const override { return "LoadData"; }
  // Lists the holder it fills, so scripts and dumps can see the player's progress.
  void Describe(ostrel::FieldWriter& out) const override;

  // The load steps, each callable alone; the creation handler runs them in this order.
  void LoadDialogData();
  void LoadBuildData();  // tables 1 to 5
  void DoLoadBuildData(std::vector<BuildData>& buildList, const std::string& cfgPath);
  void LoadMissionData();
  void LoadStreetData();

  // Each rewrites its file only when the file exists: progress files are created by the loader.
  void SaveBuildData(std::string_view cfg);  // "BuildDataCfg1" .. "BuildDataCfg5"; others do nothing
  void SaveMissionData();
  void SaveStreetData();

  // Deletes every progress file and the city map file and empties the lists, except the guide
  // texts; the next load starts the player from scratch.
  void EmptyData();
};
