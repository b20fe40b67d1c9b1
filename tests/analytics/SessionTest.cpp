// A whole scripted session of the program: what reaches the desktop analytics library, in order,
// with the values the session itself determines, and the gameplay values consistent among
// themselves.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Launch, district 1, a six-floor tower stacked to a win, continue, placement, a second game
// left through the pause menu, back to the home view, settings opened and closed.
constexpr const char* kSession = R"(
wait-until Canvas/StartPanel active true 20
wait 1
click HomeDialogs/HomeDialogTip/bg02/OK
wait 1
tap-object CityScene/Area01
wait-until Canvas/BuildScreen active true 10
wait 2
click Canvas/BuildScreen/StreetPlay/UIPlay/Type1/Button
wait 0.5
click Canvas/BuildScreen/StreetPlay/UIPlay/StartGame
wait-until Canvas/PlayingPanel active true 10
wait 1
drop 0
wait 1.5
drop 0
wait 1.5
drop 0
wait 1.5
drop 0
wait 1.5
drop 0
wait 1.5
drop 0
wait-until Canvas/WinPanel active true 15
wait 2
click Canvas/WinPanel/Bg02/ContinueButton
wait-until Canvas/BuildScreen/StreetPlay/UIPlace/BtnPlaceIt active true 10
wait 1
click Canvas/BuildScreen/DialogTip/bg02/OK
wait 1
tap-object IslandMap/District1/BuildArea1/Cell5
wait 0.5
click Canvas/BuildScreen/StreetPlay/UIPlace/BtnPlaceIt
wait 3
click Canvas/BuildScreen/DialogTip/bg02/OK
wait 1
click Canvas/BuildScreen/StreetPlay/UIPlay/Type1/Button
wait 0.5
click Canvas/BuildScreen/StreetPlay/UIPlay/StartGame
wait-until Canvas/PlayingPanel active true 10
wait 1
drop 0
wait-until jorvScene/Crane JORVPlayerController._isClick true 5
click Canvas/PlayingPanel/PauseButton
wait-until Canvas/MenuPanel active true 5
wait 1
click Canvas/MenuPanel/Bg02/HomeButton
wait 3
click Canvas/BuildScreen/StreetTop/BtnBackMain
wait 3
click Canvas/StartPanel/TopUI/SettingButton
wait-until HomeDialogs/SettingPanel active true 5
wait 2
click HomeDialogs/SettingPanel/Body/Close
wait 1
)";

std::string ArgText(const Json& arg) {
  if (arg.Has("entries")) {
    std::string out = "{";
    for (const Json& e : arg["entries"].elements()) {
      if (out.size() > 1) out += ", ";
      const Json& v = e["value"];
      out += e["key"].AsString() + ":" + e["put"].AsString() + "=" + (v.IsString() ? v.AsString() : v.Dump());
    }
    return out + "}";
  }
  const Json& v = arg["value"];
  return v.IsString() ? v.AsString() : v.Dump();
}

// "logClick(1003 UI District, {flag_s:putString=1})" per line of the analytics log.
std::vector<std::string> ReadCalls(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto json = Json::Parse(line);
    if (!json) {
      ADD_FAILURE() << "bad line " << line;
      continue;
    }
    std::string call = (*json)["method"].AsString() + "(";
    bool first = true;
    for (const Json& arg : (*json)["args"].elements()) {
      if (!first) call += ", ";
      first = false;
      call += ArgText(arg);
    }
    out.push_back(call + ")");
  }
  return out;
}

// `pattern` with each '#' standing for a whole number; the numbers are appended to `values`.
bool Matches(const std::string& pattern, const std::string& text, std::vector<int>& values) {
  size_t t = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] != '#') {
      if (t >= text.size() || text[t] != pattern[p]) return false;
      ++t;
      continue;
    }
    const size_t start = t;
    while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) ++t;
    if (t == start) return false;
    values.push_back(std::stoi(text.substr(start, t - start)));
  }
  return t == text.size();
}

TEST(AnalyticsSession, LeavesTheCatalogueEventsInOrderWithTheirValues) {
  const std::string dir = MakeTempDir("ostrel-analytics-session");
  const std::string script = dir + "/session.txt";
  std::ofstream(script) << kSession;
  const ProgramRun run = RunOstrel(
      {"--headless", "--seed", "1", "--data-dir", dir + "/data", "--ads", "fill", "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::vector<std::string> expected = {
      "logClick(1000 Game Run)",
      "logMainPageShow()",
      "logClick(1001 UI Home Show)",
      "setPersonalizedAdAgree(true)",
      "logClick(1003 UI District, {flag_s:putString=1})",
      "logClick(1004 UI Start)",
      // Tower type 1 of district 1: colour 1, build id 101, six floors.
      "logQuestBegin(101)",
      "logClick(1020 Game Start, {position_x_l:putInt=1, position_y_l:putInt=101})",
      "logClick(1021 Game Complete, {position_x_l:putInt=#, position_y_l:putInt=#})",  // score, stars
      "logQuestCompleted(101)",
      "logClick(1022 Game Time, {position_x_l:putInt=1, position_y_l:putInt=#})",  // t1
      "logQuestFailed(1)",
      "logClick(1023 Game Fail, {position_x_l:putInt=#, position_y_l:putInt=6})",  // score
      "logClick(1022 Game Time, {position_x_l:putInt=0, position_y_l:putInt=#})",  // t0
      "logClick(1040 Tower Place, {flag_s:putString=0, position_x_l:putInt=0})",
      "logClick(1004 UI Start)",
      "logQuestBegin(101)",
      "logClick(1020 Game Start, {position_x_l:putInt=1, position_y_l:putInt=101})",
      "logClick(1024 Game Pause, {position_x_l:putInt=1})",
      "logClick(1025 Game Back Home)",
      "logMainPageShow()",
      "logClick(1001 UI Home Show)",
      "logClick(1002 UI Setting Show)",
      "logClick(1016 Setting Exit, {position_x_l:putInt=2})",  // whole seconds open
      "logClick(1005 UI Exit Show)",
  };
  const std::vector<std::string> calls = ReadCalls(dir + "/data/analytics.jsonl");
  ASSERT_EQ(calls.size(), expected.size()) << testing::PrintToString(calls);
  std::vector<int> values;
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_TRUE(Matches(expected[i], calls[i], values)) << "call " << i << ": " << calls[i];
  ASSERT_EQ(values.size(), 5u);
  const int score = values[0], stars = values[1], t1 = values[2], failScore = values[3], t0 = values[4];
  EXPECT_GT(score, 0);
  EXPECT_EQ(failScore, score);
  EXPECT_GE(stars, 0);
  EXPECT_LE(stars, 3);
  // Six drops 1.5 s apart: the game lasts at least 7 s, and the hand-over comes after the result.
  EXPECT_GE(t1, 7);
  EXPECT_GE(t0, t1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ostrel::test
