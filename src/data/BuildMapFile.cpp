#include "data/BuildMapFile.h"

#include <optional>
#include <string>

#include "data/AndroidFileHelper.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/JsonWriter.h"

namespace {

// "BuildMapDataJson.corrupt.txt", then "BuildMapDataJson.corrupt-2.txt", ...: earlier copies stay.
std::string AsideName() {
  for (int n = 1;; ++n) {
    std::string name =
        n == 1 ? "BuildMapDataJson.corrupt.txt" : "BuildMapDataJson.corrupt-" + std::to_string(n) + ".txt";
    if (!AndroidFileHelper::JudgeFileExists(name) || n >= 1000) return name;
  }
}

// The save's text, written into a buffer made at start with room for a full city, so a
// placement's save allocates nothing.
ostrel::JsonWriter g_saveText = [] {
  ostrel::JsonWriter w;
  w.Reserve(64 + BuildMapData::kMostTowers * BuildMapData::kMostBytesPerTower);
  return w;
}();

// A loaded or new map keeps room for a full city, so a placement never grows its list.
bool Loaded(BuildMapData& map, BuildMapData from) {
  map = std::move(from);
  map.buildFloorDatas.reserve(BuildMapData::kMostTowers);
  return true;
}

}  // namespace

bool BuildMapFile::Save(const BuildMapData& map) {
  // A failure is said once by the file layer (it names the file and the error); the map in
  // memory stays and the next placement writes again.
  ostrel::JsonWriter& text = g_saveText;
  text.Clear();
  map.WriteFileText(text);
  return AndroidFileHelper::WriteFile(kFileName, text.text());
}

bool BuildMapFile::Load(BuildMapData& map) {
  if (!AndroidFileHelper::JudgeFileExists(kFileName)) {
    AndroidFileHelper::CopyFileFromStreamingAsset(kFileName);
    if (!AndroidFileHelper::JudgeFileExists(kFileName)) {
      ostrel::Log::Warn("BuildMapDataJson Copy failed !");
      return false;
    }
  }
  ostrel::Files::ReadError error = ostrel::Files::ReadError::None;
  std::optional<std::string> read = AndroidFileHelper::ReadFile(kFileName, kMaxBytes, &error);
  std::string problem;
  if (read) {
    std::string parseError;
    if (std::optional<BuildMapData> parsed = BuildMapData::FromFileText(*read, &parseError))
      return Loaded(map, std::move(*parsed));
    problem = std::string(kFileName) + " is not a city map (" + parseError + ")";
  } else if (error == ostrel::Files::ReadError::TooLarge) {
    problem = std::string(kFileName) + " is larger than any city map";
  } else {
    // Kept as it is and reported by the file layer: no placement of this session replaces it.
    return Loaded(map, BuildMapData());
  }
  std::string aside = AsideName();
  if (AndroidFileHelper::MoveFile(kFileName, aside))
    ostrel::Log::Warn(problem + "; moved to " + aside + " and the city starts empty");
  else
    ostrel::Log::Warn(problem + "; it could not be moved aside and the city starts empty");
  return Loaded(map, BuildMapData());
}
