// The desktop analytics library: one valid JSON line per call with the Java types of the
// arguments and the put-method of each Bundle entry; queries answer from the stored settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/Android.h"
#include "platform/Json.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using ::testing::ElementsAre;

// Tests here call the library through its Java class and then read the log back from disk, so they
// check what really landed in the file and not some state in memory.
class AnalyticsLibraryTest : public JavaFixture {
 protected:
  // Reads the whole log again on each call. A missing file gives an empty list, so "nothing was
  // written" can be checked without the file existing. A line that is not JSON fails the test and
  // is left out, which also shortens the count.
  std::vector<Json> Lines() {
    std::vector<Json> out;
    // The path is worked out on each call, so after Files::SetDataDir this reads the log of the
    // new folder.
    auto text = Files::ReadText(Files::DataPath(sdk::kAnalyticsLogFile));
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
      std::string error;
      auto json = Json::Parse(line, &error);
      // EXPECT and not ASSERT: the fatal macros return without a value, which does not compile in
      // a function that returns a vector.
      EXPECT_TRUE(json) << "not JSON: " << line << " (" << error << ")";
      if (json) out.push_back(*json);
    }
    return out;
  }
  java::Class sdkClass() { return java::Class::Find(sdk::kAnalyticsClass); }
};

TEST_F(AnalyticsLibraryTest, EveryCallIsOneJsonLineWithJavaTypes) {
  android::Bundle params;
  params.PutInt("floor_l", 12);
  params.PutLong("time_l", int64_t{1700000000000});
  params.PutString("from_s", "home");
  sdkClass().CallStatic("logEvent", 1004, params.object());
  sdkClass().CallStatic("logAdvReady", "revive", "reward", 0);
  EXPECT_FALSE(sdkClass().CallStatic("isEurope").AsBool());
  // The int64_t braces matter: a plain 100 would be boxed as a Java int, and the amounts are
  // expected as long.
  sdkClass().CallStatic("logPaySuccess", "t1", "card", "EUR", 0.99, int64_t{100}, "coins", int64_t{1});

  auto lines = Lines();
  // Fatal, because lines[0] to lines[3] are indexed below. The query isEurope counts as one of the
  // four lines.
  ASSERT_EQ(lines.size(), 4u);
  for (const Json& l : lines) EXPECT_GT(l["time"].AsNumber(), 0);
  EXPECT_EQ(lines[0]["method"].AsString(), "logEvent");
  const Json& args = lines[0]["args"];
  EXPECT_EQ(args[0]["type"].AsString(), "int");
  EXPECT_EQ(args[0]["value"].AsInt(), 1004);
  EXPECT_EQ(args[1]["type"].AsString(), "android.os.Bundle");
  std::vector<std::string> entries;
  // Each entry becomes one text of key, put-method and value. Dump keeps the JSON form, so the
  // number 12 stays bare while the text home keeps its quotes. ElementsAre also fixes the order,
  // which is the order of the puts.
  for (const Json& e : args[1]["entries"].elements())
    entries.push_back(e["key"].AsString() + ":" + e["put"].AsString() + ":" + e["value"].Dump());
  EXPECT_THAT(entries,
              ElementsAre("floor_l:putInt:12", "time_l:putLong:1700000000000", "from_s:putString:\"home\""));

  EXPECT_EQ(lines[1]["method"].AsString(), "logAdvReady");
  EXPECT_EQ(lines[1]["args"][2]["type"].AsString(), "int");
  EXPECT_EQ(lines[2]["method"].AsString(), "isEurope");
  // A query's line carries its answer too, as a JSON boolean and not as text.
  EXPECT_TRUE(lines[2]["result"].IsBool());
  std::vector<std::string> types;
  for (const Json& a : lines[3]["args"].elements()) types.push_back(a["type"].AsString());
  EXPECT_THAT(types, ElementsAre("java.lang.String", "java.lang.String", "java.lang.String", "double", "long",
                                 "java.lang.String", "long"));
}

// The exact bytes of the lines past their time, with every kind of value a call can carry: a
// float as the double it widens to, a long through a double, texts escaped as JSON.
TEST_F(AnalyticsLibraryTest, LinesAreWrittenByteForByte) {
  android::Bundle params;
  params.PutFloat("f", 0.1f);
  params.PutDouble("d", 1e-5);
  params.PutBoolean("b", true);
  // This is -(2^53 + 1), which a double cannot hold. It rounds to the even neighbour, so the log
  // shows -9007199254740992.
  params.PutLong("l", int64_t{-9007199254740993});
  params.PutString("s", "q\"/\x01\xC3\xA9\xFF");
  sdkClass().CallStatic("logEvent", -3, params.object());
  android::HashMap map;
  map.Put("k", "v");
  sdkClass().CallStatic("logByFlurry", "evt", map.object());
  sdkClass().CallStatic("isEurope");

  std::vector<std::string> lines;
  // With no log file the text is empty and the comparison below fails, where reading an empty
  // optional would be undefined.
  std::istringstream in(Files::ReadText(Files::DataPath(sdk::kAnalyticsLogFile)).value_or(""));
  for (std::string line; std::getline(in, line);) {
    // The time differs from run to run, so each line is cut just after the comma before "method".
    // The opening brace goes with it, which is why the expected texts end in a brace they never
    // open.
    const size_t method = line.find(",\"method\"");
    ASSERT_TRUE(line.starts_with("{\"time\":") && method != std::string::npos) << line;
    lines.push_back(line.substr(method + 1));
  }
  // Three elements, each joined from adjacent literals. The piece with C3 A9 is an ordinary
  // literal because a raw one would keep \xC3 as four characters. HashMap entries have no "put",
  // unlike those of a Bundle.
  EXPECT_THAT(
      lines,
      ElementsAre(
          R"("method":"logEvent","args":[{"type":"int","value":-3},{"type":"android.os.Bundle","entries":[)"
          R"({"key":"f","put":"putFloat","value":0.10000000149011612},)"
          R"({"key":"d","put":"putDouble","value":1e-05},{"key":"b","put":"putBoolean","value":true},)"
          R"({"key":"l","put":"putLong","value":-9007199254740992},)"
          R"({"key":"s","put":"putString","value":"q\"/\u0001)"
          "\xC3\xA9\xEF\xBF\xBD\"}]}]}",
          R"("method":"logByFlurry","args":[{"type":"java.lang.String","value":"evt"},)"
          R"({"type":"java.util.HashMap","entries":[{"key":"k","value":"v"}]}]})",
          R"("method":"isEurope","args":[],"result":false})"));
}

// The log's path is kept between calls: a new data folder must still get the next line, and a
// log that cannot be appended to is reported as a failed save.
TEST_F(AnalyticsLibraryTest, LinesGoToTheCurrentDataFolderAndAFailedAppendIsReported) {
  sdkClass().CallStatic("logLogin");
  const std::string first = dataDir();
  const std::string second = MakeTempDir("ostrel-test-log");
  Files::SetDataDir(second);
  sdkClass().CallStatic("logMainPageShow");
  // One line and not two: the second folder has its own log, and the first call's line did not
  // move along.
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["method"].AsString(), "logMainPageShow");
  Files::SetDataDir(first);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["method"].AsString(), "logLogin");

  // A folder where the log should be: nothing can be appended.
  const std::string blocked = MakeTempDir("ostrel-test-log");
  // A directory that has the log's own name makes opening it for append fail.
  std::filesystem::create_directory(blocked + "/" + std::string(sdk::kAnalyticsLogFile));
  Files::SetDataDir(blocked);
  // Checked before the call, so the notice found afterwards must come from this append. The call
  // itself must not throw.
  EXPECT_TRUE(Files::CannotSaveNotice().empty());
  sdkClass().CallStatic("logLogin");
  EXPECT_NE(Files::CannotSaveNotice().find(blocked), std::string::npos) << Files::CannotSaveNotice();
  // The data folder goes back first, so that it does not point at a folder deleted below.
  Files::SetDataDir(first);
  std::filesystem::remove_all(second);
  std::filesystem::remove_all(blocked);
}

TEST_F(AnalyticsLibraryTest, WronglyTypedCallFailsAndWritesNothing) {
  // The ready flag travels as an int, never as a boolean.
  EXPECT_THROW(sdkClass().CallStatic("logAdvReady", "revive", "reward", false), java::Exception);
  // The arguments are checked before anything is logged, so a refused call leaves no partial line.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsLibraryTest, QueriesAnswerFromTheStoredSettings) {
  // With nothing stored, text queries answer null and not an empty string, while the flag answers
  // false.
  EXPECT_TRUE(sdkClass().CallStatic("getCID").IsNull());
  EXPECT_TRUE(sdkClass().CallStatic("getCloudFileContent", "rules.json").IsNull());
  EXPECT_FALSE(sdkClass().CallStatic("isPersonalizedAdEnable").AsBool());
  Settings::SetInt(sdk::kIsEuropeKey, 1);
  Settings::SetString(sdk::kClientIdKey, "client-7");
  // The setting's key is the prefix followed by the file name, so each cloud file has its own
  // entry.
  Settings::SetString(std::string(sdk::kCloudFilePrefix) + "rules.json", "{\"a\":1}");
  sdkClass().CallStatic("setPersonalizedAdAgree", true);
  EXPECT_TRUE(sdkClass().CallStatic("isEurope").AsBool());
  EXPECT_TRUE(sdkClass().CallStatic("isPersonalizedAdEnable").AsBool());
  EXPECT_EQ(sdkClass().CallStatic("getCID").AsString(), "client-7");
  EXPECT_EQ(sdkClass().CallStatic("getCloudFileContent", "rules.json").AsString(), "{\"a\":1}");
  // Three queries before the settings, the one setter and four queries after it make eight.
  // Storing a setting logs nothing.
  EXPECT_EQ(Lines().size(), 8u);
}

TEST_F(AnalyticsLibraryTest, HashMapArgumentsAreLoggedWithTheirEntries) {
  android::HashMap map;
  map.Put("k", "v");
  sdkClass().CallStatic("logByFlurry", "evt", map.object());
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["args"][1]["type"].AsString(), "java.util.HashMap");
  EXPECT_EQ(lines[0]["args"][1]["entries"][0]["value"].AsString(), "v");
  // The plug-in classes exist, as the wrappers only open them.
  EXPECT_TRUE(java::Class::Find(sdk::kAnalyticsPluginClass));
  // Only an empty answer fails, so the test does not depend on the language of the machine.
  EXPECT_FALSE(
      java::Class::Find(sdk::kAnalyticsUtilClass).CallStatic("getCurrentLanguage").AsString().empty());
}

}  // namespace
}  // namespace ostrel::test
