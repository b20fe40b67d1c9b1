// Frame clock, random stream, logging and the app's identity and requests.
#include "platform/App.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>

#include "engine/core/AppState.h"
#include "engine/core/LogFile.h"
#include "engine/core/World.h"
#include "platform/Files.h"

namespace ostrel {

namespace {
std::mt19937_64& Rng() {
  static std::mt19937_64 rng(12345);
  return rng;
}
std::mutex g_logMutex;
std::atomic<bool> g_muted{false};
std::atomic<bool> g_terminalAll{true};
std::atomic<int> g_errors{0};
const auto g_start = std::chrono::steady_clock::now();
LogFile g_logFile;  // guarded by g_logMutex

// Info and dev lines are the routine trace; problems are what a player may need to report;
// notices are expected warnings, kept but not shown.
enum class Reach { Routine, Problem, Notice };

void Write(const char* level, std::string_view line, Reach reach) {
  const bool toFile = reach != Reach::Routine;
  const bool toTerminal = g_terminalAll || reach == Reach::Problem;
  std::lock_guard lock(g_logMutex);
  if (toTerminal) std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(line.size()), line.data());
  if (toFile && g_logFile.isOpen()) {
    const std::time_t now = std::time(nullptr);
    char stamp[16] = "";
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    g_logFile.Write(std::string(stamp) + " [" + level + "] " + std::string(line));
  }
}
}  // namespace

AppState& AppState::Get() {
  static AppState s;
  return s;
}

float Time::deltaTime() {
  return World::Get().deltaTime();
}
float Time::fixedDeltaTime() {
  return 0.02f;
}
double Time::time() {
  return World::Get().time();
}
int64_t Time::frameCount() {
  return World::Get().frameCount();
}
double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Random::Seed(uint64_t seed) {
  Rng().seed(seed);
}
int Random::Range(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(Rng());
}
float Random::Range(float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(Rng());
}
float Random::Value() {
  return Range(0.0f, 1.0f);
}

void Log::Info(std::string_view line) {
  Write("info", line, Reach::Routine);
}
void Log::Warn(std::string_view line) {
  ++g_errors;
  if (!g_muted) Write("warning", line, Reach::Problem);
}
void Log::Error(std::string_view line) {
  ++g_errors;
  if (!g_muted) Write("error", line, Reach::Problem);
}
void Log::Dev(std::string_view line) {
  if (IsDevelopmentBuild()) Write("dev", line, Reach::Routine);
}
void Log::Notice(std::string_view line) {
  ++g_errors;
  if (!g_muted) Write("warning", line, Reach::Notice);
}
void Log::SetTerminalVerbose(bool verbose) {
  g_terminalAll = verbose;
}
bool Log::OpenFile(const std::string& path, std::string_view startLine, size_t capBytes, int keep) {
  std::lock_guard lock(g_logMutex);
  if (!g_logFile.Open(path, capBytes, keep)) return false;
  g_logFile.Write(startLine);
  return g_logFile.isOpen();
}
void Log::CloseFile() {
  std::lock_guard lock(g_logMutex);
  g_logFile.Close();
}
bool Log::IsDevelopmentBuild() {
#ifdef OSTREL_DEV
  return true;
#else
  return false;
#endif
}
void Log::SetMuted(bool muted) {
  g_muted = muted;
}
int Log::ErrorCount() {
  return g_errors;
}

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
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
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
