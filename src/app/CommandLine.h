#pragma once
// The program's flags. Parse errors name the flag and exit with code 2 after the usage text.
#include <optional>
#include <string>

namespace ostrel {

struct Options {
  bool headless = false;
  long frames = -1;     // stop after this many frames
  double seconds = -1;  // stop after this many game seconds
  std::optional<unsigned long long> seed;
  std::string dataDir;
  std::string adsMode = "fill";
  std::string scriptFile;
  std::string dumpFile;
  std::string recordFile;
  std::string screenshotFile;
  int playTower = 0;  // developer flag: straight into a stacking game of this tower type
  bool autoplay = false;
  float botSkill = 0.8f;
  int games = -1;
  int towers = -1;
  bool skipLoadingAnimation = false;   // developer flag for start-up measurements
  bool promoDemo = false;              // loopback promotion services, to see the promotion at work
  std::string multisampling = "auto";  // edge smoothing: auto (hardware only), on, off
  bool help = false;
  bool version = false;
  bool verbose = false;  // info lines and the development trace on the terminal too
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

ParseResult ParseCommandLine(int argc, char** argv);
const char* UsageText();

}  // namespace ostrel
