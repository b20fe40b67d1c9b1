/*
 * Gives each test a reset world, empty records and its own data folder, and clears them again
 * afterwards. Frames run only when a test calls Step, and LoadScene finishes its switch before
 * returning.
 */
#include "support/WorldFixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/store/AtomicWrite.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Scenes.h"
#include "support/GameRecords.h"

namespace ostrel::test {

std::string MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in the string itself, so it needs a writable buffer.
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : tmpl;
}

SceneObject& FindObject(const std::string& path) {
  if (SceneObject* o = SceneObject::Find(path)) return *o;
  throw std::runtime_error("no object " + path);
}

void WorldFixture::SetUp() {
  World::Reset();
  Scenes::ClearRegistry();
  InputFeed::Reset();
  ResetGameRecords();
  RegisterEngineSystems();
  dataDir_ = MakeTempDir("ostrel-test");
  Files::SetDataDir(dataDir_);
  detail::ForgetCannotSave();  // each test is a session of its own
}

void WorldFixture::TearDown() {
  World::Reset();
  Scenes::ClearRegistry();
  ResetGameRecords();
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void WorldFixture::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) World::Get().Frame(dt);
}

void WorldFixture::LoadScene(std::function<void()> build, std::string name) {
  Scenes::Register({std::move(name), std::move(build), {}});
  // The scene just registered has the last index. Load leaves the switch pending, and the flush
  // runs it now, so pointers set by `build` are ready for the caller.
  Scenes::Load(Scenes::Count() - 1);
  World::Get().FlushSceneSwitch();
}

}  // namespace ostrel::test
