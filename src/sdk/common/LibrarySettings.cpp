/*
 * Gives the desktop libraries access to stored settings from the main thread alone; elsewhere a
 * read yields its fallback and a write is dropped.
 */
#include "sdk/common/LibrarySettings.h"

#include "platform/App.h"
#include "platform/Java.h"
#include "platform/Settings.h"

namespace ostrel::sdk {

int SettingInt(std::string_view key, int def) {
  return java::IsMainThread() ? Settings::GetInt(key, def) : def;
}

std::optional<std::string> SettingString(std::string_view key) {
  // The thread test comes first, so HasKey is not reached from another thread.
  if (!java::IsMainThread() || !Settings::HasKey(key)) return std::nullopt;
  return Settings::GetString(key);
}

void StoreSettingInt(std::string_view key, int value) {
  if (!java::IsMainThread()) {
    Log::Warn("desktop library: setting " + std::string(key) + " not stored from thread " +
              java::ThisThreadName());
    return;
  }
  Settings::SetInt(key, value);
}

}  // namespace ostrel::sdk
