/*
 * Runs a function while stderr is captured and returns the text with the rise in the log's error
 * count.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include "platform/App.h"

namespace ostrel::test {

LogCapture CaptureLog(const std::function<void()>& fn) {
  LogCapture out;
  // The count is never reset here, so only the difference belongs to `fn`.
  const int before = Log::ErrorCount();
  testing::internal::CaptureStderr();
  try {
    fn();
  } catch (...) {
    testing::internal::GetCapturedStderr();
    throw;
  }
  out.text = testing::internal::GetCapturedStderr();
  out.problems = Log::ErrorCount() - before;
  return out;
}

}  // namespace ostrel::test
