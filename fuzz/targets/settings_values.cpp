// Stored settings values: the input is split at line feeds into the texts the game keeps in the
// settings and reads back as addresses, a package list and a time (the promotion host, the
// installed packages, the splash picture's last showing, the privacy-policy host). Each goes
// through the SQLite store and must come back byte for byte before its reader gets it.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "engine/java/Runtime.h"
#include "engine/java/framework/Framework.h"
#include "platform/Android.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "promotion/InvariantTime.h"
#include "sdk/promotion/PromotionRules.h"

namespace {
constexpr std::string_view kRules =
    R"({"splash":{"clickLink":"/go","images":[{"width":1080,"url":"/s.png","md5":"x"}]},)"
    R"("sqcard":{"videos":[{"url":"/v.mp4","md5":"y","link":"/l"}]}})";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  ostrel::Settings::Open(ostrel::Files::DataPath("settings.db"));
  ostrel::java::Runtime::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ostrel::Settings;
  std::vector<std::string> values(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      values.emplace_back();
    else
      values.back() += static_cast<char>(data[i]);
  }
  values.resize(4);
  const std::string_view keys[] = {ostrel::sdk::kPromotionHostKey,
                                   ostrel::android::desktop::kInstalledPackagesKey, "splash_last_show_time",
                                   "PrivacyPolicyHost"};
  for (size_t i = 0; i < 4; ++i) {
    Settings::SetString(keys[i], values[i]);
    if (!Settings::HasKey(keys[i]) || Settings::GetString(keys[i]) != values[i]) std::abort();
  }

  const auto rules =
      ostrel::sdk::PromotionRules::Parse(kRules, "promotion.json", Settings::GetString(keys[0]));
  if (rules.videos.size() > 1) std::abort();

  const std::vector<std::string> installed = ostrel::java::framework::InstalledPackages();
  if (installed.empty()) std::abort();  // the game's own package is always there
  for (const std::string& p : installed)
    if (p.empty()) std::abort();

  using GameCenter::Splash::InvariantTime;
  if (auto time = InvariantTime::Parse(Settings::GetString(keys[2]))) {
    if (!InvariantTime::Parse(InvariantTime::Format(*time))) std::abort();
  }

  Settings::SetInt("GameCount", static_cast<int>(size));
  if (Settings::GetInt("GameCount", -1) != static_cast<int>(size)) std::abort();
  return 0;
}
