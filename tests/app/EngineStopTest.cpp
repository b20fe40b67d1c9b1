// The engine's shutdown reaches the Android libraries before their runtime stops.
#include <gtest/gtest.h>

#include "ads/AndroidBridge.h"
#include "ads/HaldenADManager.h"
#include "platform/Java.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

// Starts the ad layer, stops the engine and checks that the library's shutdown call was still
// delivered, once and on the main thread.
class EngineStopTest : public JavaFixture {};

TEST_F(EngineStopTest, TheAdLibraryIsToldToShutDownBeforeTheRuntimeStops) {
  Halden::Library::HaldenADManager::_bridge = nullptr;
  Halden::Library::HaldenADManager::Init();
  Step();
  // Created after initialisation, so it holds the calls made while stopping, and it stays readable
  // afterwards.
  java::Recording rec;
  engine_.Stop();
  EXPECT_FALSE(java::Runtime::IsStarted());
  const auto calls = rec.CallsTo(Halden::Library::AndroidBridge::HaldenGameAdSdkClassName, "onDestory");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].thread, "main");
}

}  // namespace
}  // namespace ostrel::test
