#pragma once
// Stored settings as the desktop libraries read them. The stored settings belong to the main
// thread: there they are read fresh; a library call on another thread gets the default.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::sdk {

int SettingInt(std::string_view key, int def);
// The stored text, or nothing when the key is absent (a Java null).
std::optional<std::string> SettingString(std::string_view key);
// Main thread only; ignored (with a warning) elsewhere.
void StoreSettingInt(std::string_view key, int value);

}  // namespace ostrel::sdk
