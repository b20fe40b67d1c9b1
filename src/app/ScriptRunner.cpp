/*
 * Turns script text into checked actions and performs them between frames. ParseScript() tests
 * words, argument counts and number ranges up front, so that Perform() can convert numbers without
 * testing them again. The parser and the runner share one table of added verbs, which means
 * RegisterVerb() has to come before parsing. BeforeFrame() runs actions until one needs time to
 * pass, and the members for frames, seconds and conditions remember what it waits for. A failure
 * ends the script and keeps its message with the line number.
 */
#include "app/ScriptRunner.h"

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/World.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace ostrel {

// Both hooks start empty; until a subsystem sets them, "tap-object" and "click" end the script
// with a failure.
std::function<std::optional<glm::vec2>(SceneObject&)> ScriptRunner::objectScreenPoint;
std::function<std::optional<glm::vec2>(SceneObject&)> ScriptRunner::uiElementCenter;

namespace {
// A static inside a function is created on first use, so verbs can be registered even while other
// globals are still being initialised.
std::map<std::string, ScriptRunner::VerbSpec, std::less<>>& Verbs() {
  static std::map<std::string, ScriptRunner::VerbSpec, std::less<>> verbs;
  return verbs;
}

// Both counts are inclusive and leave out the verb itself: "wait-until" takes 3, or 4 with a time
// limit.
struct BuiltIn {
  const char* name;
  size_t minArgs, maxArgs;
};
constexpr BuiltIn kBuiltIns[] = {
    {"wait", 1, 1},       {"frames", 1, 1}, {"tap", 2, 2},        {"tap-object", 1, 1}, {"click", 1, 1},
    {"key", 1, 1},        {"expect", 3, 3}, {"wait-until", 3, 4}, {"dump", 1, 1},       {"press", 2, 2},
    {"release", 2, 2},    {"move", 2, 2},   {"key-down", 1, 1},   {"key-up", 1, 1},     {"screen", 2, 2},
    {"frame-time", 1, 1}, {"stamp", 1, 1},
};

// Verbs whose two arguments are a pair of numbers. "screen" passes a size rather than a point, and
// gets stricter limits on top in ParseScript().
bool IsPointVerb(std::string_view verb) {
  return verb == "tap" || verb == "press" || verb == "release" || verb == "move" || verb == "screen";
}

bool ToNumber(std::string_view s, double& out) {
  // For an empty word strtod would stop where it began, which is also the end, and the word would
  // pass as 0.
  if (s.empty()) return false;
  // strtod needs a terminating NUL, which a string_view does not promise.
  std::string str(s);
  char* end = nullptr;
  out = std::strtod(str.c_str(), &end);
  // The whole word, so a stray NUL byte cannot end it early.
  return end == str.c_str() + str.size() && std::isfinite(out);
}

// Words that ParseScript already checked with ToNumber; ranges are checked there too.
double Number(const std::string& word) {
  double n = 0;
  ToNumber(word, n);
  return n;
}

std::string JsonText(const Json& v) {
  switch (v.kind()) {
    case Json::Kind::Null:
      return "null";
    case Json::Kind::Bool:
      return v.AsBool() ? "true" : "false";
    case Json::Kind::Number: {
      double d = v.AsNumber();
      char buf[64];
      // Whole numbers below 1e15 print without a fraction, so 5.0 becomes "5"; others get six
      // significant digits, so 2.5 stays "2.5".
      if (d == std::floor(d) && std::abs(d) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", d);
      else
        std::snprintf(buf, sizeof buf, "%.6g", d);
      return buf;
    }
    case Json::Kind::String:
      return v.AsString();
    default:
      return v.Dump();
  }
}

// Follows a dotted path through nested JSON, such as "a.items.2". A number is an index when the
// current value is an array, and a plain key when it is an object. Returns a pointer into `root`,
// which must outlive it, or null as soon as a segment is not found. An empty path gives the root.
const Json* Walk(const Json& root, std::string_view dotted) {
  const Json* cur = &root;
  while (!dotted.empty()) {
    size_t dot = dotted.find('.');
    std::string_view seg = dotted.substr(0, dot);
    double index;
    if (cur->IsArray() && ToNumber(seg, index)) {
      // Tested while still a double, because converting a negative or too large one to size_t is
      // undefined.
      if (index < 0 || index >= cur->size()) return nullptr;
      cur = &(*cur)[static_cast<size_t>(index)];
    } else if (cur->IsObject() && cur->Has(seg)) {
      cur = &(*cur)[seg];
    } else {
      return nullptr;
    }
    dotted = dot == std::string_view::npos ? std::string_view{} : dotted.substr(dot + 1);
  }
  return cur;
}
}  // namespace

// Registering a name again replaces the earlier verb.
void ScriptRunner::RegisterVerb(std::string name, VerbSpec spec) {
  Verbs()[std::move(name)] = std::move(spec);
}

// Returns nothing for a quote that is not closed or that has text right behind it, as in "a"b. A
// pair of quotes with nothing inside gives an empty word, and a quote in the middle of a word is
// an ordinary character. Counting the carriage return as a blank lets files with Windows line ends
// work.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// All or nothing: the first bad line sets the error and clears the actions gathered so far, so a
// faulty script never runs in part.
ScriptParse ParseScript(std::string_view text) {
  ScriptParse out;
  int lineNo = 0;
  // The second condition lets an empty text through once; it then ends as a blank line, with no
  // actions and no error.
  while (!text.empty() || lineNo == 0) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    auto fail = [&](const std::string& why) {
      out.error = "line " + std::to_string(lineNo) + ": " + why;
      out.actions.clear();
    };
    auto words = SplitScriptLine(line);
    if (!words) {
      fail("unbalanced quote");
      return out;
    }
    // Blank lines and "#" lines give no action but are counted, so the line numbers in messages
    // match the file.
    if (words->empty() || (*words)[0][0] == '#') {
      if (text.empty()) break;
      continue;
    }
    ScriptAction a{lineNo, (*words)[0], {words->begin() + 1, words->end()}};
    size_t minArgs = 0, maxArgs = 0;
    bool known = false;
    for (const BuiltIn& b : kBuiltIns)
      if (a.verb == b.name) {
        known = true;
        minArgs = b.minArgs;
        maxArgs = b.maxArgs;
      }
    if (auto it = Verbs().find(a.verb); it != Verbs().end()) {
      known = true;
      minArgs = it->second.minArgs;
      maxArgs = it->second.maxArgs;
    }
    if (!known) {
      fail("unknown action \"" + a.verb + "\"");
      return out;
    }
    if (a.args.size() < minArgs || a.args.size() > maxArgs) {
      fail("\"" + a.verb + "\" takes " + std::to_string(minArgs) +
           (maxArgs != minArgs ? " to " + std::to_string(maxArgs) : "") + " arguments, not " +
           std::to_string(a.args.size()));
      return out;
    }
    double n;
    // Stays true for verbs that have no number rule.
    bool numeric = true;
    // Counts and sizes must fit an int, points a float.
    auto fits = [](double v, double limit) { return v >= -limit && v <= limit; };
    if (a.verb == "wait") numeric = ToNumber(a.args[0], n) && n >= 0;
    // The limit matters because Perform() casts the count to int; the cast also drops a fraction,
    // so 2.5 waits 2 frames.
    if (a.verb == "frames") numeric = ToNumber(a.args[0], n) && n >= 0 && fits(n, INT_MAX);
    if (IsPointVerb(a.verb))
      numeric = ToNumber(a.args[0], n) && fits(n, FLT_MAX) && ToNumber(a.args[1], n) && fits(n, FLT_MAX);
    // The numeric test comes first, so that Number() is not asked about a word that failed it. A
    // side of 0 is refused here.
    if (a.verb == "screen")
      numeric = numeric && Number(a.args[0]) >= 1 && Number(a.args[1]) >= 1 &&
                fits(Number(a.args[0]), INT_MAX) && fits(Number(a.args[1]), INT_MAX);
    if (a.verb == "frame-time") numeric = ToNumber(a.args[0], n) && n >= 0 && fits(n, FLT_MAX);
    if (a.verb == "wait-until" && a.args.size() == 4) numeric = ToNumber(a.args[3], n) && n > 0;
    if (!numeric) {
      fail("\"" + a.verb + "\" needs non-negative numbers");
      return out;
    }
    out.actions.push_back(std::move(a));
    if (text.empty()) break;
  }
  return out;
}

// The form of the key picks the source: x, y and z read the position, the two active keys the
// object itself, a key without a dot its "ui" part, and a dotted key is walked through
// "components". The description is a local value that `v` points into, so the text is made before
// returning.
QueryResult QueryObject(std::string_view path, std::string_view key) {
  SceneObject* o = SceneObject::Find(path);
  if (!o) return {std::nullopt, "no object at " + std::string(path)};
  Json d = World::DescribeObject(*o);
  const Json* v = nullptr;
  glm::vec3 p = o->transform().position();
  if (key == "x" || key == "y" || key == "z") {
    float c = key == "x" ? p.x : key == "y" ? p.y : p.z;
    return {JsonText(Json(c)), {}};
  }
  if (key == "active" || key == "activeSelf")
    v = &d[key];
  else if (key.find('.') == std::string_view::npos)
    v = d["ui"].Has(key) ? &d["ui"][key] : nullptr;
  else
    v = Walk(d["components"], key);
  if (!v) return {std::nullopt, "no " + std::string(key) + " on " + std::string(path)};
  return {JsonText(*v), {}};
}

// Two numbers match within 0.001, so "5" equals "5.0004" but not "5.002". Anything else must be
// the same text, so "true" does not match "1".
bool ValuesMatch(std::string_view expected, std::string_view actual) {
  double a, b;
  if (ToNumber(expected, a) && ToNumber(actual, b)) return std::abs(a - b) <= 1e-3;
  return expected == actual;
}

void ScriptRunner::Fail(const ScriptAction& a, const std::string& message) {
  failure_ = "script line " + std::to_string(a.line) + ": " + message;
  // Skips the remaining actions and drops the waits, so finished() turns true as well and a loop
  // waiting for it can end.
  next_ = actions_.size();
  framesToWait_ = 0;
  secondsToWait_ = 0;
  waitingUntil_ = nullptr;
}

// The waits are settled first and the next actions follow in the same call, so no extra frame is
// lost when a wait ends.
void ScriptRunner::BeforeFrame(float dt) {
  if (framesToWait_ > 0) {
    // A count of 2 set before one frame is 1 before the next and 0 before the one after, so
    // exactly two frames pass.
    if (--framesToWait_ > 0) return;
  }
  if (secondsToWait_ > 0) {
    // The small slack keeps a rounding error in the summed game time from costing one more frame.
    if (World::Get().time() + 1e-4 < waitUntilTime_) return;
    secondsToWait_ = 0;
  }
  if (waitingUntil_) {
    const ScriptAction& a = *waitingUntil_;
    QueryResult q = QueryObject(a.args[0], a.args[1]);
    if (q.value && ValuesMatch(a.args[2], *q.value)) {
      waitingUntil_ = nullptr;
    } else {
      // The value is tested before the deadline, so a match in the very last frame still counts.
      if (World::Get().time() + 1e-4 >= waitUntilLeft_) {
        Fail(a, "wait-until timed out: " + a.args[0] + " " + a.args[1] + " expected " + a.args[2] + ", got " +
                    (q.value ? *q.value : q.error));
      }
      return;
    }
  }
  while (next_ < actions_.size() && failure_.empty()) {
    const ScriptAction& a = actions_[next_++];
    if (!Perform(a)) return;  // time must pass
  }
}

// Returns true when the next action may follow in the same frame.
bool ScriptRunner::Perform(const ScriptAction& a) {
  const auto& args = a.args;
  if (a.verb == "wait") {
    secondsToWait_ = Number(args[0]);
    // Kept as a point in game time: "wait 0.5" at time 2.0 ends at 2.5.
    waitUntilTime_ = World::Get().time() + secondsToWait_;
    return secondsToWait_ <= 1e-4;
  }
  if (a.verb == "frames") {
    framesToWait_ = static_cast<int>(Number(args[0]));
    return framesToWait_ <= 0;
  }
  if (a.verb == "tap" || a.verb == "tap-object" || a.verb == "click") {
    glm::vec2 point;
    if (a.verb == "tap") {
      point = {static_cast<float>(Number(args[0])), static_cast<float>(Number(args[1]))};
    } else {
      SceneObject* o = SceneObject::Find(args[0]);
      if (!o) {
        Fail(a, "no object at " + args[0]);
        return false;
      }
      // A hook that is not set and a hook that has no answer end in the same failure.
      auto& hook = a.verb == "click" ? uiElementCenter : objectScreenPoint;
      std::optional<glm::vec2> p = hook ? hook(*o) : std::nullopt;
      if (!p) {
        Fail(a, a.verb + ": " + args[0] + " is not " +
                    (a.verb == "click" ? "a UI element" : "seen by a camera"));
        return false;
      }
      point = *p;
    }
    InputFeed::PointerMove(point);
    InputFeed::PointerDown(point);
    InputFeed::PointerUp(point);
    framesToWait_ = 2;  // press in one frame, release in the next
    return false;
  }
  // These let the next action follow at once, so that events recorded in one frame reach the same
  // frame again.
  if (a.verb == "press" || a.verb == "release" || a.verb == "move") {
    const glm::vec2 point(static_cast<float>(Number(args[0])), static_cast<float>(Number(args[1])));
    if (a.verb == "press") InputFeed::PointerDown(point);
    if (a.verb == "release") InputFeed::PointerUp(point);
    if (a.verb == "move") InputFeed::PointerMove(point);
    return true;
  }
  if (a.verb == "key-down" || a.verb == "key-up") {
    if (a.verb == "key-down")
      InputFeed::KeyDown(args[0]);
    else
      InputFeed::KeyUp(args[0]);
    return true;
  }
  if (a.verb == "screen") {
    InputFeed::SetScreenSize({static_cast<int>(Number(args[0])), static_cast<int>(Number(args[1]))});
    return true;
  }
  if (a.verb == "frame-time") {
    // A value of 0 gives the choice back to the fallback in FrameTime().
    frameTime_ = static_cast<float>(Number(args[0]));
    return true;
  }
  if (a.verb == "key") {
    InputFeed::KeyDown(args[0]);
    InputFeed::KeyUp(args[0]);
    framesToWait_ = 2;
    return false;
  }
  if (a.verb == "expect") {
    QueryResult q = QueryObject(args[0], args[1]);
    if (!q.value) {
      Fail(a, "expect " + args[0] + " " + args[1] + ": " + q.error);
      return false;
    }
    if (!ValuesMatch(args[2], *q.value)) {
      Fail(a, "expect " + args[0] + " " + args[1] + ": expected " + args[2] + ", got " + *q.value);
      return false;
    }
    return true;
  }
  if (a.verb == "wait-until") {
    // Points into actions_, which is not changed after construction, so the pointer stays valid
    // while frames pass.
    waitingUntil_ = &a;
    waitUntilLeft_ = World::Get().time() + (args.size() == 4 ? Number(args[3]) : 30.0);
    // Asked right away, so a condition that already holds costs no frame. Without a fourth
    // argument the limit is 30 seconds of game time.
    QueryResult q = QueryObject(args[0], args[1]);
    if (q.value && ValuesMatch(args[2], *q.value)) {
      waitingUntil_ = nullptr;
      return true;
    }
    return false;
  }
  if (a.verb == "stamp") {
    // The wall clock, so that a bench outside can time the program up to this point.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%s %lld\n", args[0].c_str(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    // When the output goes to a pipe it is buffered, and the stamp would reach its reader late.
    std::fflush(stdout);
    return true;
  }
  if (a.verb == "dump") {
    // Returning true after a failure is harmless, since the loop in BeforeFrame() also stops on a
    // failure text.
    if (!Files::WriteAtomic(args[0], World::Get().Dump().Dump(2))) Fail(a, "cannot write " + args[0]);
    return true;
  }
  auto it = Verbs().find(a.verb);
  if (it != Verbs().end()) {
    // A verb that leaves this at 0 lets the next action run in the same frame.
    int frames = 0;
    std::string err = it->second.run(args, frames);
    if (!err.empty()) {
      Fail(a, a.verb + ": " + err);
      return false;
    }
    framesToWait_ = frames;
    return frames <= 0;
  }
  // ParseScript() refuses unknown verbs, so this is for actions that were built without it.
  Fail(a, "unknown action " + a.verb);
  return false;
}

}  // namespace ostrel
