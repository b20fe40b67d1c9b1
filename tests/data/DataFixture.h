#pragma once
// A clean shared data holder, an empty data folder and a package of small tables per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "support/GameRecords.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace ostrel::test {

class DataFixture : public WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Package assets: "Q_Cfg/MissionCfg.json", "StreamingAssets/BuildMapDataJson.txt", ...
  void WriteAsset(const std::string& relative, const std::string& text);
  // Three levels of red, two of blue, one of green and yellow, two of black; three missions,
  // three streets, two guide texts.
  void WriteSmallTables();

  std::string DataPath(const std::string& name) const;
  void WriteData(const std::string& name, const std::string& text);
  std::optional<std::string> ReadData(const std::string& name) const;
  // Every entry of the data folder, temporary files included.
  std::vector<std::string> DataEntries() const;

  // The creation steps of the loader, as a fresh scene would run them.
  void LoadAll();
  // The holder as the state dump shows it.
  ostrel::Json GlobalState() const;

  std::filesystem::path assets_;

 private:
  std::string oldAssets_;
};

}  // namespace ostrel::test
