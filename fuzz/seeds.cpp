// Writes the binary seeds of the fuzz corpus, which are made at run time rather than kept in the
// repository: pictures for the picture target and a settings database for the settings file
// target. Usage: fuzz_seeds OUTPUT_DIR (writes OUTPUT_DIR/picture/ and OUTPUT_DIR/settings_file/).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"
#include "platform/App.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 % 251);
  return rgba;
}

void Save(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out / "picture");
  fs::create_directories(out / "settings_file");

  const int sizes[][2] = {{1, 1}, {7, 5}, {16, 16}, {33, 2}};
  for (const auto& s : sizes) {
    const std::vector<uint8_t> rgba = Pattern(s[0], s[1]);
    const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    Save(out / "picture" / (name + ".png"), ostrel::render::EncodePng(s[0], s[1], rgba));
  }

  // A database as the game leaves it, checkpointed so the whole of it is in the one file.
  const fs::path db = out / "settings_file" / "settings.db";
  fs::remove(db);
  ostrel::Settings::Open(db.string());
  ostrel::Settings::SetInt("GameCount", 3);
  ostrel::Settings::SetInt("IsSound", 0);
  ostrel::Settings::SetString("splash_last_show_time", "12/31/2024 23:59:00");
  ostrel::Settings::SetString("sdk.promotion.host", "http://127.0.0.1:8080");
  ostrel::Settings::Close();
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(db.string() + suffix);
  return 0;
}
