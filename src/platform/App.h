#pragma once
// The app facility: frame time, seeded random, identity, device settings, open-URL and quit
// requests, levelled logging. Main thread only, except logging, which any thread may use.
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// Frame clock. Read during a frame; values change only between frames.
struct Time {
  static float deltaTime();       // seconds of this frame (clamped at 1/3 s in a window)
  static float fixedDeltaTime();  // 0.02 s, the physics step
  static double time();           // game seconds since start
  static double realtimeSinceStartup();
  static int64_t frameCount();
};

// Seeded random numbers; one stream for the whole game so `--seed` makes a run reproducible.
struct Random {
  static void Seed(uint64_t seed);
  static int Range(int a, int b);        // uniform in [a, b); a when b <= a
  static float Range(float a, float b);  // uniform in [a, b]
  static float Value();                  // uniform in [0, 1]
};

// Levelled log lines to stderr, warnings and errors also to the log file once one is open. Dev
// lines appear only in development builds.
struct Log {
  static void Info(std::string_view line);
  static void Warn(std::string_view line);
  static void Error(std::string_view line);
  static void Dev(std::string_view line);
  // A warning every first start gives (a default file copied into place): counted and kept in the
  // log file like any warning, shown on the terminal only when verbose.
  static void Notice(std::string_view line);
  // The terminal shows every line until the program calls this at start-up; from then on only
  // warnings and errors, unless `verbose`. (Tests capture stderr and so see every level.)
  static void SetTerminalVerbose(bool verbose);
  // Warnings and errors also go to the file at `path`, which starts with `startLine`; rotated at
  // `capBytes`, the `keep` newest older files kept. False when it cannot be opened: the session
  // goes on without a log file, and says nothing of it (the data folder's fault is reported by
  // whoever meets it).
  static bool OpenFile(const std::string& path, std::string_view startLine, size_t capBytes, int keep);
  static void CloseFile();
  static bool IsDevelopmentBuild();
  // Tests mute expected warnings and errors while they provoke them.
  static void SetMuted(bool muted);
  static int ErrorCount();  // warnings and errors logged since start (muted ones too)
};

// Identity of the app and device, and the device-facing requests the game can make.
struct App {
  static std::string DeviceId();     // stable per data folder
  static std::string PackageName();  // "com.orbis.ostrel"
  static std::string ProductName();  // "Ostrel"
  static std::string Version();
  static bool IsHeadless();
  static void SetScreenSleepTimeout(int seconds);  // negative = never sleep
  static int ScreenSleepTimeout();
  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  // Opens a web address in the system browser; recorded in the log instead when headless.
  static void OpenURL(std::string_view url);
  static const std::string& LastOpenedURL();
  // Whether the device can vibrate: a phone can; a desktop only with a haptic device attached.
  // False in a headless run.
  static bool CanVibrate();
  // Asks the frame loop to stop after this frame; app-quit handlers run first.
  static void Quit(int exitCode = 0);
  static bool QuitRequested();
  static int ExitCode();
};

}  // namespace ostrel
