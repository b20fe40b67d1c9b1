#pragma once
// A headless world for tests: a clean world and clean game records per test, frames stepped at a
// fixed 1/60 s, and a temporary data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"

namespace ostrel::test {

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs whole frames of the frame order.
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // Runs the given scene build as the active scene, as a scene load would.
  void LoadScene(std::function<void()> build, std::string name = "Test");
  const std::string& dataDir() const { return dataDir_; }

 private:
  std::string dataDir_;
};

// The object at `path`. A missing one ends the test as failed (it throws out of the test body)
// instead of handing back a stand-in that the next world reset would free.
SceneObject& FindObject(const std::string& path);

// A fresh empty temporary folder, removed at exit of the test process.
std::string MakeTempDir(const std::string& prefix);

}  // namespace ostrel::test
