// The event catalogue over the recording runtime: funnel calls and their order, and the
// parameter tables as the analytics library receives them.
#include <gtest/gtest.h>

#include <fstream>

#include "AnalyticsFixture.h"
#include "analytics/ClickManager.h"
#include "analytics/WYXAnalytics.h"
#include "platform/Files.h"
#include "support/LogCapture.h"

namespace ostrel::test {
namespace {

using Calls = std::vector<std::string>;

// Drives the event functions with the recording runtime underneath and compares what crossed into
// Java as text. Tests that loop over a table clear the recording before a case, call one function,
// then read back SdkCalls and BundlePuts, so one case's calls can't leak into the next. Funnel
// names must produce their extra library call ahead of the click, and value forms must fill a
// Bundle in a fixed order. The last two tests leave the recording aside and check the text log and
// the desktop library's own file.
class ClickManagerTest : public AnalyticsFixture {};

// The calls are listed in the order they must arrive, with the click last; a name without a funnel
// step lists just the click.
struct FunnelCase {
  const char* name;
  Calls calls;
};

// The name alone selects the extra calls. "6003 Build Revive Click" gives logAdvOpen, then
// logAdvContentShow, then logClick, while the same name with a trailing space gives logClick
// alone. An empty name is still sent, as "logClick()".
TEST_F(ClickManagerTest, ClickSendsTheFunnelCallsBeforeTheClick) {
  const FunnelCase cases[] = {
      {"1001 UI Home Show", {"logMainPageShow()", "logClick(1001 UI Home Show)"}},
      {"6001 Build Revive Show",
       {"logAdvReady(6001 Build Revive Show, reward, 1)", "logClick(6001 Build Revive Show)"}},
      {"6003 Build Revive Click",
       {"logAdvOpen(6003 Build Revive Click, reward)", "logAdvContentShow(6003 Build Revive Click, reward)",
        "logClick(6003 Build Revive Click)"}},
      {"6004 Build Revive video finish",
       {"logAdvRewarded(6004 Build Revive video finish)", "logClick(6004 Build Revive video finish)"}},
      {"6005 Build Revive video No finish",
       {"logAdvClose(6005 Build Revive video No finish, reward)",
        "logClick(6005 Build Revive video No finish)"}},
      {"6006 Build Revive video content click",
       {"logAdvContentClick(6006 Build Revive video content click, reward)",
        "logClick(6006 Build Revive video content click)"}},
      // Exact names only: anything else is a plain click.
      {"1001 ui home show", {"logClick(1001 ui home show)"}},
      {"6003 Build Revive Click ", {"logClick(6003 Build Revive Click )"}},
      {"1000 Game Run", {"logClick(1000 Game Run)"}},
      {"", {"logClick()"}},
  };
  for (const FunnelCase& c : cases) {
    recording_.Clear();
    ClickManager::Click(c.name);
    EXPECT_EQ(SdkCalls(), c.calls) << c.name;
    // A click without values must use the one-argument logClick, so nothing may be put on a
    // Bundle.
    EXPECT_TRUE(BundlePuts().empty()) << c.name;
  }
}

TEST_F(ClickManagerTest, FunnelCallsUseTheLibrarysArgumentTypes) {
  ClickManager::Click(ClickManager::_6001);
  ClickManager::Click(ClickManager::_6003);
  // ArgTypesOf expects a single matching call. That holds for logAdvReady and logAdvOpen, which
  // come from one click each, but both clicks end in logClick, so those are checked in a loop.
  EXPECT_EQ(ArgTypesOf("logAdvReady"), (Calls{"java.lang.String", "java.lang.String", "int"}));
  EXPECT_EQ(ArgTypesOf("logAdvOpen"), (Calls{"java.lang.String", "java.lang.String"}));
  for (const auto& call : recording_.CallsTo(kSdk, "logClick"))
    EXPECT_EQ(call.argTypes, Calls{"java.lang.String"});
}

// The different values 2 and 7 show which one goes where: the second becomes the level number,
// giving logQuestBegin(7), and both go into the Bundle as position_x_l=2 and position_y_l=7.
// Swapping the parameters would change both expectations. Level begin here takes a single int, not
// the longer quest form with texts.
TEST_F(ClickManagerTest, GameStartReportsLevelBeginThenTheClickWithIntParameters) {
  ClickManager::ClickRecordInt(ClickManager::_1020, 2, 7);
  EXPECT_EQ(SdkCalls(), (Calls{"logQuestBegin(7)", "logClick(1020 Game Start, android.os.Bundle)"}));
  EXPECT_EQ(BundlePuts(), (Calls{"putInt(position_x_l, 2)", "putInt(position_y_l, 7)"}));
  EXPECT_EQ(ArgTypesOf("logQuestBegin"), Calls{"int"});
  EXPECT_EQ(ArgTypesOf("logClick"), (Calls{"java.lang.String", "android.os.Bundle"}));
}

// The call is held as a closure because the cases use functions with different parameter lists.
struct RecordCase {
  const char* what;
  std::function<void()> send;
  Calls sdk;
  Calls puts;
};

// Keys depend on a value's place in the call, not on the event: first int position_x_l, second
// position_y_l, third selection_position_l, and text under flag_s. With text and an int, the text
// is put first and the int still takes position_x_l. The -2 shows that a negative number passes
// through unchanged.
TEST_F(ClickManagerTest, RecordFormsFillTheirParameterTables) {
  const RecordCase cases[] = {
      // Only the two-value form reports level begin.
      {"one int, game start",
       [] { ClickManager::ClickRecordInt(ClickManager::_1020, 3); },
       {"logClick(1020 Game Start, android.os.Bundle)"},
       {"putInt(position_x_l, 3)"}},
      {"two ints",
       [] { ClickManager::ClickRecordInt(ClickManager::_1023, 120, 9); },
       {"logClick(1023 Game Fail, android.os.Bundle)"},
       {"putInt(position_x_l, 120)", "putInt(position_y_l, 9)"}},
      {"text",
       [] { ClickManager::ClickRecordString(ClickManager::_1003, "2"); },
       {"logClick(1003 UI District, android.os.Bundle)"},
       {"putString(flag_s, 2)"}},
      {"text and int",
       [] { ClickManager::ClickRecordString(ClickManager::_1040, "35", 1); },
       {"logClick(1040 Tower Place, android.os.Bundle)"},
       {"putString(flag_s, 35)", "putInt(position_x_l, 1)"}},
      {"three ints",
       [] { WYX::WYXAnalytics::ClickRecordInt("x", 1, -2, 3); },
       {"logClick(x, android.os.Bundle)"},
       {"putInt(position_x_l, 1)", "putInt(position_y_l, -2)", "putInt(selection_position_l, 3)"}},
  };
  for (const RecordCase& c : cases) {
    recording_.Clear();
    c.send();
    EXPECT_EQ(SdkCalls(), c.sdk) << c.what;
    EXPECT_EQ(BundlePuts(), c.puts) << c.what;
  }
}

TEST_F(ClickManagerTest, EveryReportWritesItsLogLineInAnyBuild) {
  struct LineCase {
    std::function<void()> send;
    const char* line;
  };
  // The label inside the line is fixed text and doesn't always match the function called: Click
  // and the string forms also log "ClickRecordInt". Compare it literally when changing a message.
  // The lowest int is written as -2147483647 - 1 because 2147483648 doesn't fit an int literal.
  const LineCase cases[] = {
      {[] { ClickManager::Click("1000 Game Run"); },
       "[info] ----------ClickRecordInt(string name)name:1000 Game Run"},
      {[] { ClickManager::ClickRecordInt("1014 Setting Sound", 1); },
       "[info] ----------ClickRecordInt(string name, int value, AnalyticsType type)name:1014 Setting Sound "
       "value:1"},
      {[] { ClickManager::ClickRecordInt("1022 Game Time", 1, 42); },
       "[info] ----------ClickRecordInt(string name, int value1,int value2, AnalyticsType type)name:1022 "
       "Game "
       "Time value1:1 value2:42"},
      {[] { WYX::WYXAnalytics::ClickRecordInt("n", 4, 5, 6); },
       "[info] ----------ClickRecordInt(string name, int value1,int value2, AnalyticsType type)name:n "
       "value1:4 "
       "value2:5\n"},
      {[] { WYX::WYXAnalytics::ClickRecordInt("n", -2147483647 - 1); },
       "[info] ----------ClickRecordInt(string name, int value, AnalyticsType type)name:n "
       "value:-2147483648\n"},
      {[] { ClickManager::ClickRecordString("1003 UI District", "3"); },
       "[info] ----------ClickRecordInt(string name, int value, AnalyticsType type)name:1003 UI District "
       "value:3"},
      {[] { ClickManager::ClickRecordString("1040 Tower Place", "0", 0); },
       "[info] ----------ClickRecordInt(string name, string value,int valuei, AnalyticsType type)name:1040 "
       "Tower "
       "Place values:0 valuei:0"},
  };
  for (const LineCase& c : cases) {
    const std::string log = CaptureLog(c.send).text;
    // A substring search, so other output around the line doesn't matter, but line breaks inside
    // the expected text do.
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

TEST_F(ClickManagerTest, TheDesktopLibraryLogsTheClickWithItsPutMethods) {
  ClickManager::ClickRecordString(ClickManager::_1040, "12", 0);
  // The library appends to this file, so the call just made is its last line, and it must already
  // be readable when the call returns. If the file is missing, the last line stays empty and the
  // checks below fail.
  std::ifstream in(Files::DataPath("analytics.jsonl"));
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_NE(last.find("\"method\":\"logClick\""), std::string::npos) << last;
  EXPECT_NE(last.find("1040 Tower Place"), std::string::npos) << last;
  EXPECT_NE(last.find("\"put\":\"putString\""), std::string::npos) << last;
  EXPECT_NE(last.find("\"put\":\"putInt\""), std::string::npos) << last;
}

}  // namespace
}  // namespace ostrel::test
