#pragma once
// A started Java runtime with the desktop libraries, over a fresh data folder and settings
// database; frames are stepped at a fixed 1/60 s as the frame loop would.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/java/Runtime.h"
#include "platform/Files.h"
#include "platform/Java.h"
#include "platform/Settings.h"
#include "sdk/DesktopLibraries.h"
#include "support/WorldFixture.h"

namespace ostrel::test {

class JavaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = MakeTempDir("ostrel-java");
    Files::SetDataDir(dataDir_);
    Settings::Open(Files::DataPath("settings.db"));
    java::Runtime::Start();
    sdk::InstallDesktopLibraries(options_);
  }
  void TearDown() override {
    java::Runtime::Shutdown();
    Settings::Close();
  }
  // Steps `frames` frames of 1/60 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) java::Runtime::StepFrame(1.0 / 60.0);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

  sdk::DesktopLibraryOptions options_;
  std::string dataDir_;
};

// What a proxy heard, and on which thread: "onAdClosed@ads-worker".
class Heard {
 public:
  void Add(std::string what) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(what) + "@" + java::ThisThreadName());
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }
  // A proxy of `interfaceName` that notes every method it receives, with its first argument.
  java::Object Listener(const std::string& interfaceName) {
    return java::MakeProxy(interfaceName, [this](std::string_view method, java::Args args) {
      Add(args.empty() ? std::string(method) : std::string(method) + "(" + args[0].ToString() + ")");
      return java::Value();
    });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace ostrel::test
