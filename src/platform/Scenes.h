#pragma once
// Scenes: the build-index list, loading by name or index (takes effect at the end of the frame),
// and background loading with held activation. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

struct SceneDefinition {
  std::string name;
  // Creates the scene's objects; runs inside a creation batch at the end of a frame.
  std::function<void()> build;
  // Work that a background load performs before activation (meshes, tables, pictures), one
  // step at a time; may be empty.
  std::function<std::vector<std::function<void()>>()> preparation;
};

// A background load. Progress rises with the preparation work and holds at 0.9 until activation
// is allowed; activation happens at the end of a frame, after which progress is 1 and done is true.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class World;
  std::string sceneName_;
  int index_ = -1;
  std::vector<std::function<void()>> steps_;
  size_t nextStep_ = 0;
  bool prepared_ = false;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

struct Scenes {
  // Appends a scene to the build list; its build index is its position.
  static void Register(SceneDefinition definition);
  static void ClearRegistry();
  static int Count();
  static int IndexOf(std::string_view name);  // -1 when absent
  // Switches at the end of this frame. Unknown names or indices log an error and do nothing.
  static void Load(std::string_view name);
  static void Load(int buildIndex);
  static std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
  static std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);
  static const std::string& ActiveName();
  static int ActiveIndex();
};

}  // namespace ostrel
