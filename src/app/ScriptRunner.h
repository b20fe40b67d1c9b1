#pragma once
// The script language of `--script`: one action per line, performed between frames. Input actions
// let the frames pass that their events need; `wait`, `frames` and `wait-until` let time pass.
// The raw actions of a recorded session (`press`, `release`, `move`, `key-down`, `key-up`,
// `screen`, `frame-time`) queue exactly what one frame saw and let no frame pass by themselves.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

class SceneObject;

struct ScriptAction {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

struct ScriptParse {
  std::vector<ScriptAction> actions;
  std::string error;  // "line N: ..." for the first malformed line
};

// Splits a line into words; double quotes group words with spaces ("a b/c d").
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line);
ScriptParse ParseScript(std::string_view text);

// The value of KEY on the object at PATH as text, or an error text.
struct QueryResult {
  std::optional<std::string> value;
  std::string error;
};
QueryResult QueryObject(std::string_view path, std::string_view key);
bool ValuesMatch(std::string_view expected, std::string_view actual);

class ScriptRunner {
 public:
  // A verb added by a subsystem (e.g. `drop OFFSET`). Returns an error text, empty on success, and
  // sets `framesToWait` when the action needs frames to pass.
  using Verb = std::function<std::string(const std::vector<std::string>& args, int& framesToWait)>;
  struct VerbSpec {
    size_t minArgs, maxArgs;
    Verb run;
  };
  static void RegisterVerb(std::string name, VerbSpec spec);

  // Screen point of an object as the main camera sees it, and the centre of a UI element; set by
  // the subsystems that can answer (camera, UI). Null when not available.
  static std::function<std::optional<glm::vec2>(SceneObject&)> objectScreenPoint;
  static std::function<std::optional<glm::vec2>(SceneObject&)> uiElementCenter;

  explicit ScriptRunner(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
  // Performs actions until one needs time to pass; called before each frame with its frame time.
  void BeforeFrame(float dt);
  bool finished() const {
    return next_ >= actions_.size() && framesToWait_ <= 0 && secondsToWait_ <= 0 && !waitingUntil_;
  }
  bool failed() const { return !failure_.empty(); }
  // The frame time a `frame-time` action set for the coming frames, else `fallback`.
  float FrameTime(float fallback) const { return frameTime_ > 0 ? frameTime_ : fallback; }
  const std::string& failure() const { return failure_; }

 private:
  bool Perform(const ScriptAction& a);
  void Fail(const ScriptAction& a, const std::string& message);

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  int framesToWait_ = 0;
  double secondsToWait_ = 0;
  const ScriptAction* waitingUntil_ = nullptr;
  double waitUntilLeft_ = 0;  // game time at which a wait-until times out
  double waitUntilTime_ = 0;  // game time at which a wait ends
  std::string failure_;
  float frameTime_ = 0;  // 0: the program's own frame time
};

}  // namespace ostrel
