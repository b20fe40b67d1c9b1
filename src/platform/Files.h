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
  // The same path into `out`, which keeps its capacity.
  static void DataPath(std::string_view name, std::string& out);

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
  // Why a read gave nothing.
  enum class ReadError { None, Missing, Unreadable, TooLarge };
  // No reader takes more than this unless it asks: a huge (or sparse) file is never reserved.
  static constexpr size_t kDefaultReadLimit = size_t{256} << 20;
  // The whole file, or absent when it is missing, cannot be read (no permission, a folder, an I/O
  // error) or holds more than `maxBytes` (then it is not read at all); `error` says which.
  static std::optional<std::string> ReadText(std::string_view path, size_t maxBytes = kDefaultReadLimit,
                                             ReadError* error = nullptr);
  static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path,
                                                       size_t maxBytes = kDefaultReadLimit,
                                                       ReadError* error = nullptr);
  // Writes to a temporary file in the same folder, flushes it and renames it over the target, so
  // a crash leaves either the old or the new file. False (with a log line) on failure.
  static bool WriteAtomic(std::string_view path, std::string_view content);
  static bool Remove(std::string_view path);  // true when a file (or empty folder) was removed
  static bool Rename(std::string_view from, std::string_view to);  // replaces `to`; true on success
  static bool MakeDirs(std::string_view path);                     // true when the folder exists afterwards
  // Names of the regular files, sorted; the temp files of atomic writes are left out.
  static std::vector<std::string> ListDir(std::string_view path);

  // Saving in the data folder failed (full disk, no permission, a saved file kept because it
  // could not be read). The first report of a session logs one error naming the folder and
  // raises the on-screen notice; later ones are silent, so a save that fails every frame floods
  // nothing, and each save still tries again. True for the report that was said. Any thread.
  static bool ReportCannotSave(std::string_view reason);
  // The notice's text once a report came in, else empty. Any thread.
  static std::string CannotSaveNotice();
};

}  // namespace ostrel
