#pragma once
// What the log printed while some code ran, for tests that check a message or its absence.
#include <functional>
#include <string>

namespace ostrel::test {

struct LogCapture {
  std::string text;  // the terminal's lines ("[warning] ...")
  int problems = 0;  // warnings and errors counted meanwhile, muted ones too
};

// Runs `fn` with the terminal captured. The capture ends even when `fn` throws (a failed
// FindObject), so the next capture in the process still works.
LogCapture CaptureLog(const std::function<void()>& fn);

}  // namespace ostrel::test
