// The settings database file itself: whatever is in "settings.db" at start, the store opens (a
// damaged file is moved aside for a fresh one), answers reads with values or defaults, and keeps
// a write.
#include <cstdlib>

#include "FuzzScratch.h"
#include "platform/Files.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ostrel::Settings;
  FuzzScratch::Clear();
  FuzzScratch::WriteData("settings.db", FuzzScratch::Text(data, size));
  Settings::Open(ostrel::Files::DataPath("settings.db"));
  volatile size_t total = 0;
  for (const char* key : {"GameCount", "IsSound", "FirstGo", "splash_last_show_time", "sdk.promotion.host"})
    total = total + static_cast<size_t>(Settings::GetInt(key, 0)) + Settings::GetString(key).size();
  Settings::SetInt("GameCount", 7);
  // A file it could open is used, any other is replaced by a fresh one: either way a write holds.
  if (Settings::GetInt("GameCount", 0) != 7) std::abort();
  Settings::Close();
  return 0;
}
