// The Flurry and Branch wrappers: recording does nothing; Instance opens the plug-in class once.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/BranchAnalysis.h"
#include "analytics/FlurryAnalysis.h"

namespace ostrel::test {
namespace {

// Checks two thin wrappers that each keep a static class handle. The handles outlive a test, so
// SetUp empties them once the runtime is up; a test can then tell whether a call opened the class.
class ServiceWrappersTest : public AnalyticsFixture {
 protected:
  void SetUp() override {
    AnalyticsFixture::SetUp();
    FlurryAnalysis::FlurryAnalysisClz = {};
    BranchAnalysis::BranchAnalysisClz = {};
  }
};

TEST_F(ServiceWrappersTest, RecordingReportsNothingAndOpensNoClass) {
  FlurryAnalysis::Record("a");
  FlurryAnalysis::Record("a", true);
  FlurryAnalysis::Record("a", "v");
  FlurryAnalysis::Record("a", "v", 1);
  FlurryAnalysis::Record("a", 1, 2);
  FlurryAnalysis::Record("a", 1);
  BranchAnalysis::Record("b", "v", 3);
  BranchAnalysis::Record("b", 4);
  EXPECT_TRUE(recording_.Calls().empty());
  // An empty handle converts to false, so this shows that recording didn't even look the class up.
  EXPECT_FALSE(FlurryAnalysis::FlurryAnalysisClz);
  EXPECT_FALSE(BranchAnalysis::BranchAnalysisClz);
}

TEST_F(ServiceWrappersTest, BothOpenTheSamePluginClassOnce) {
  const java::Class& flurry = FlurryAnalysis::Instance();
  // Equal addresses mean the stored handle is returned again. The Branch wrapper has its own
  // handle, so it is compared by class name.
  EXPECT_EQ(&FlurryAnalysis::Instance(), &flurry);
  ASSERT_TRUE(flurry);
  EXPECT_EQ(flurry.Name(), "nexel.quillfin.com.nexel.NexelAnalytics");
  EXPECT_EQ(BranchAnalysis::Instance().Name(), flurry.Name());
}

}  // namespace
}  // namespace ostrel::test
