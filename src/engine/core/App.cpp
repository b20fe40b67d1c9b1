// The app's identity and requests.
#include "platform/App.h"

#include <cstdio>
#include <random>

#include "engine/core/AppState.h"
#include "platform/Files.h"

namespace ostrel {

// One state per process, made at the first call and shared by the setters and getters below.
AppState& AppState::Get() {
  static AppState s;
  return s;
}

// Looks in memory first, then in the file, and makes a new id only when neither has one.
std::string App::DeviceId() {
  AppState& s = AppState::Get();
  if (!s.deviceId.empty()) return s.deviceId;
  // Stable per data folder: made once and kept beside the saves.
  std::string path = Files::DataPath("device_id");
  // 16 to 64 characters; anything larger is not an id and is made again.
  if (auto text = Files::ReadText(path, 64); text && text->size() >= 16) {
    s.deviceId = *text;
  } else {
    std::random_device rd;
    // Four values of eight hex digits each make 32 characters, plus the closing zero.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
    // The id holds for this run whatever becomes of the write; without the file, the next run
    // makes another.
    s.deviceId = buf;
    Files::WriteAtomic(path, s.deviceId);
  }
  return s.deviceId;
}
std::string App::PackageName() {
  return "com.orbis.ostrel";
}
std::string App::ProductName() {
  return "Ostrel";
}
std::string App::Version() {
  return OSTREL_VERSION;
}
bool App::IsHeadless() {
  return AppState::Get().headless;
}
void App::SetScreenSleepTimeout(int seconds) {
  AppState::Get().sleepTimeout = seconds;
}
int App::ScreenSleepTimeout() {
  return AppState::Get().sleepTimeout;
}
void App::SetTargetFrameRate(int fps) {
  AppState::Get().targetFrameRate = fps;
}
int App::TargetFrameRate() {
  return AppState::Get().targetFrameRate;
}

// Notes the address before choosing whether to open it, so LastOpenedURL also reports one that was
// only logged.
void App::OpenURL(std::string_view url) {
  AppState& s = AppState::Get();
  s.lastUrl = std::string(url);
  if (s.headless || !s.openUrl) {
    Log::Info("open URL (not opened in a headless run): " + s.lastUrl);
    return;
  }
  s.openUrl(s.lastUrl);
}
const std::string& App::LastOpenedURL() {
  return AppState::Get().lastUrl;
}
// A hook that was not set counts as no vibration.
bool App::CanVibrate() {
  const AppState& s = AppState::Get();
  return s.canVibrate && s.canVibrate();
}

// Only records the request and returns, so the caller's code goes on running. A later call
// replaces the exit code.
void App::Quit(int exitCode) {
  AppState& s = AppState::Get();
  s.quitRequested = true;
  s.exitCode = exitCode;
}
bool App::QuitRequested() {
  return AppState::Get().quitRequested;
}
int App::ExitCode() {
  return AppState::Get().exitCode;
}

}  // namespace ostrel
