#pragma once
// Files: the persistent data folder, package resources (read-only text and bytes shipped with the
// game) and package assets, plus the atomic write every saved file goes through. Any thread, but
// one writer per file at a time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

struct Files {
  // Chosen once at start-up: `--data-dir`, else $XDG_DATA_HOME/ostrel, else ~/.local/share/ostrel.
  // The folder is created when missing. An empty `dir` picks the default again.
  static void SetDataDir(std::string dir);
  static const std::string& DataDir();  // no trailing slash
  static std::string DataPath(std::string_view name);

  // Package resources live under the build-tree or installed `assets/` folder. An empty `dir`
  // picks the default again.
  static void SetAssetsDir(std::string dir);
  static const std::string& AssetsDir();
  // Default: $OSTREL_ASSETS, else the build tree's copy when present, else the source assets/.
  // A resource by path without extension: "Q_Cfg/MissionCfg" reads assets/Q_Cfg/MissionCfg.json
  // (or .txt). Absent when missing; paths that leave the folder (absolute, "..") are refused.
  static std::optional<std::string> LoadResourceText(std::string_view path);
  // A file of the package assets (assets/StreamingAssets/<relative>).
  static std::optional<std::string> ReadPackageAsset(std::string_view relative);
  static std::string PackageAssetPath(std::string_view relative);

  static bool Exists(std::string_view path);
  static std::optional<std::string> ReadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
  // Writes to a temporary file in the same folder, flushes it and renames it over the target, so
  // a crash leaves either the old or the new file. False (with a log line) on failure.
  static bool WriteAtomic(std::string_view path, std::string_view content);
  static bool Remove(std::string_view path);    // true when a file (or empty folder) was removed
  static bool MakeDirs(std::string_view path);  // true when the folder exists afterwards
  // Names of the regular files, sorted; the temp files of atomic writes are left out.
  static std::vector<std::string> ListDir(std::string_view path);
};

}  // namespace ostrel
