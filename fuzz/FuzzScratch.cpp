/*
 * Start makes one temporary directory with two subfolders and points the game's Files at them, so
 * game code reads what a target writes here. The paths live in one shared record that is empty
 * until Start fills it, so Start comes first: before it, WriteData would aim at "/name". Each
 * input then goes Clear, write, read.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/App.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

struct Folders {
  std::string root, data, assets;
};

Folders& F() {
  static Folders folders;
  return folders;
}

// Removes the entries but keeps `dir` itself, since Files still points at it.
void Empty(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

// An asset named "Q_Cfg/MissionCfg.json" gets its Q_Cfg folder made again here, as Clear removes
// subfolders too.
void Write(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void FuzzScratch::Start() {
  Folders& f = F();
  if (!f.root.empty()) return;
  const bool shm = access("/dev/shm", W_OK) == 0;
  std::string tmpl = (shm ? fs::path("/dev/shm") : fs::temp_directory_path()) / "ostrel-fuzz-XXXXXX";
  // mkdtemp replaces the X's inside `tmpl` itself, so the root is copied from it only afterwards.
  if (!mkdtemp(tmpl.data())) std::abort();
  f.root = tmpl;
  f.data = f.root + "/data";
  f.assets = f.root + "/assets";
  fs::create_directories(f.data);
  fs::create_directories(f.assets);
  ostrel::Files::SetDataDir(f.data);
  ostrel::Files::SetAssetsDir(f.assets);
  // OSTREL_FUZZ_LOG=1 shows the muted lines while a finding is looked into.
  ostrel::Log::SetMuted(std::getenv("OSTREL_FUZZ_LOG") == nullptr);
  // Registered after F() built its static, so this runs before that record is destroyed and can
  // still read the root.
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(F().root, ec);
  });
}

const std::string& FuzzScratch::DataDir() {
  return F().data;
}

const std::string& FuzzScratch::AssetsDir() {
  return F().assets;
}

void FuzzScratch::WriteData(std::string_view name, std::string_view bytes) {
  Write(F().data + "/" + std::string(name), bytes);
}

void FuzzScratch::WriteAsset(std::string_view relative, std::string_view bytes) {
  Write(F().assets + "/" + std::string(relative), bytes);
}

void FuzzScratch::Clear() {
  Empty(F().data);
  Empty(F().assets);
}
