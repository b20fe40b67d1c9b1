// The tests' log capture: what it holds, and that a throw inside it (a failed object lookup)
// does not leave the terminal captured for the next one.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/App.h"
#include "support/LogCapture.h"

namespace ostrel::test {
namespace {

TEST(LogCaptureTest, HoldsTheLinesAndCountsTheProblemsEvenAfterAThrowInsideAnEarlierCapture) {
  EXPECT_THROW(CaptureLog([] {
                 Log::Warn("before the throw");
                 throw std::runtime_error("no object Canvas/Missing");
               }),
               std::runtime_error);
  const LogCapture log = CaptureLog([] {
    Log::Warn("a warning");
    Log::Error("an error");
  });
  EXPECT_EQ(log.text, "[warning] a warning\n[error] an error\n");
  EXPECT_EQ(log.problems, 2);
}

}  // namespace
}  // namespace ostrel::test
