#pragma once
// The app facility's state, set by the program at start-up. Engine-internal.
#include <functional>
#include <string>

namespace ostrel {

struct AppState {
  static AppState& Get();
  bool headless = true;
  bool quitRequested = false;
  int exitCode = 0;
  int sleepTimeout = 0;
  int targetFrameRate = -1;
  std::string deviceId;
  std::string lastUrl;
  // How a window opens links (xdg-open); unset when headless.
  std::function<void(const std::string&)> openUrl;
  // Whether the device has a vibration motor (a shown window asks its haptic devices); unset
  // when headless.
  std::function<bool()> canVibrate;
};

}  // namespace ostrel
