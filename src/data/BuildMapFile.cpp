#include "data/BuildMapFile.h"

#include <string>

#include "data/AndroidFileHelper.h"
#include "platform/App.h"

namespace {

// "BuildMapDataJson.corrupt.txt", then "BuildMapDataJson.corrupt-2.txt", ...: earlier copies stay.
std::string AsideName() {
  for (int n = 1;; ++n) {
    std::string name =
        n == 1 ? "BuildMapDataJson.corrupt.txt" : "BuildMapDataJson.corrupt-" + std::to_string(n) + ".txt";
    if (!AndroidFileHelper::JudgeFileExists(name) || n >= 1000) return name;
  }
}

}  // namespace

bool BuildMapFile::Save(const BuildMapData& map) {
  if (AndroidFileHelper::WriteFile(kFileName, map.ToFileText())) return true;
  ostrel::Log::Warn(std::string(kFileName) + " could not be written; the city map is kept in memory");
  return false;
}

bool BuildMapFile::Load(BuildMapData& map) {
  if (!AndroidFileHelper::JudgeFileExists(kFileName)) {
    AndroidFileHelper::CopyFileFromStreamingAsset(kFileName);
    if (!AndroidFileHelper::JudgeFileExists(kFileName)) {
      ostrel::Log::Warn("BuildMapDataJson Copy failed !");
      return false;
    }
  }
  std::string text = AndroidFileHelper::ReadFileOrCreat(kFileName);
  std::string error;
  if (std::optional<BuildMapData> parsed = BuildMapData::FromFileText(text, &error)) {
    map = std::move(*parsed);
    return true;
  }
  const std::string problem = std::string(kFileName) + " is not a city map (" + error + ")";
  std::string aside = AsideName();
  if (AndroidFileHelper::WriteFile(aside, text)) {
    AndroidFileHelper::DeleteFile(kFileName);
    ostrel::Log::Warn(problem + "; moved to " + aside + " and the city starts empty");
  } else {
    ostrel::Log::Warn(problem + "; it could not be moved aside and the city starts empty");
  }
  map = BuildMapData();
  return true;
}
