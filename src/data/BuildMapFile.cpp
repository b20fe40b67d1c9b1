#include "data/BuildMapFile.h"

#include <optional>
#include <string>

#include "data/AndroidFileHelper.h"
#include "platform/App.h"
#include "platform/Files.h"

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
  std::optional<std::string> read = ostrel::Files::ReadText(ostrel::Files::DataPath(kFileName));
  if (!read) {
    // Not a file we can read (a folder, say): leave it alone rather than replace it.
    ostrel::Log::Warn(std::string(kFileName) + " cannot be read; the city starts empty");
    map = BuildMapData();
    return true;
  }
  const std::string& text = *read;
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
