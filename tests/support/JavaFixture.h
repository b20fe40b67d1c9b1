#pragma once
// A headless world with the Java runtime started and the desktop Android libraries installed,
// over the fixture's fresh data folder and a fresh settings database. Each world frame steps the
// runtime first, as in the game; Step runs frames at a fixed 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/java/Runtime.h"
#include "platform/Files.h"
#include "platform/Java.h"
#include "platform/Settings.h"
#include "sdk/DesktopLibraries.h"
#include "support/WorldFixture.h"

namespace ostrel::test {

class JavaFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    StartEngine();
  }
  void TearDown() override {
    engine_.Stop();
    WorldFixture::TearDown();
  }
  // The engine's one start over the fixture's folder, with `options_` and `prepareData_`.
  void StartEngine() {
    const Engine::Result started = engine_.Start(
        {.dataDir = dataDir()}, {.prepareData = prepareData_,
                                 .installLibraries = [this] { sdk::InstallDesktopLibraries(options_); }});
    ASSERT_EQ(started, Engine::Result::Started);
  }
  // Quits and starts again, as a later launch would: the world's objects and the Java runtime
  // go; the folder and the stored settings stay.
  void RestartEngine() {
    engine_.Stop();
    StartEngine();
  }
  // Whole frames of 1/60 s covering `seconds` of game time.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

  // Set before SetUp runs (in the derived fixture's constructor or SetUp) to choose modes.
  sdk::DesktopLibraryOptions options_;
  // Runs once the data folder is set and before anything reads it (files the libraries find).
  std::function<void(const std::string& dataDir)> prepareData_;
  Engine engine_;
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
