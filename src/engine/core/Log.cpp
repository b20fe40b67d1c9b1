// Logging to the terminal and the log file.
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/LogFile.h"
#include "platform/App.h"

namespace ostrel {

namespace {
std::mutex g_logMutex;
std::atomic<bool> g_muted{false};
// On by default; switched off, the terminal gets only problems.
std::atomic<bool> g_terminalAll{true};
std::atomic<int> g_errors{0};
LogFile g_logFile;  // guarded by g_logMutex

// Info and dev lines are the routine trace; problems are what a player may need to report;
// notices are expected warnings, kept but not shown.
enum class Reach { Routine, Problem, Notice };

// One lock spans terminal and file, so lines from several threads do not mix; a caller must not
// already hold g_logMutex, which is not recursive.
void Write(const char* level, std::string_view line, Reach reach) {
  const bool toFile = reach != Reach::Routine;
  const bool toTerminal = g_terminalAll || reach == Reach::Problem;
  std::lock_guard lock(g_logMutex);
  // The precision bounds the print because a string_view need not end in a null character.
  if (toTerminal) std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(line.size()), line.data());
  if (toFile && g_logFile.isOpen()) {
    const std::time_t now = std::time(nullptr);
    char stamp[16] = "";
    std::tm local{};
    // When the local time cannot be had, the stamp stays empty and the line is still written.
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    g_logFile.Write(std::string(stamp) + " [" + level + "] " + std::string(line));
  }
}
}  // namespace

void Log::Info(std::string_view line) {
  Write("info", line, Reach::Routine);
}
void Log::Warn(std::string_view line) {
  // Counted before the mute check, so ErrorCount also rises for muted lines, and for warnings as
  // well as errors.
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
  // Writing startLine can fail and close the file, so the state is asked again instead of
  // returning true.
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

}  // namespace ostrel
