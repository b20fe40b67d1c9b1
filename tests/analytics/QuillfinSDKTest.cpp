// The analytics bridge over the recording runtime: wire forms of the enumerations, the Bundle
// conversion, one-time initialisation, status collection and the development-build lines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AnalyticsFixture.h"
#include "ads/HaldenADManager.h"
#include "ads/HaldenLoom.h"
#include "analytics/QuillfinSDK.h"
#include "analytics/StatusCollectorImpl.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Settings.h"
#include "support/LogCapture.h"

namespace ostrel::test {
namespace {

using Calls = std::vector<std::string>;
using Halden::Library::HaldenADManager;

// Calls the static bridge functions and checks what they turn into on the Java side: enumerations
// become texts or ints, tables become Bundles, and dictionaries become a Bundle or a HashMap.
// Values are compared as text, so separate ArgTypesOf checks tell an int 1 from a string "1". The
// initialised flag, the ad bridge and the settings are static, so tests that depend on them set
// their own starting state. Later tests cover a runtime stopped and started again, the collector
// callback from Java, and the trace lines.
class QuillfinSDKTest : public AnalyticsFixture {};

TEST_F(QuillfinSDKTest, QuestTypesGoOutAsTextsComputedOnce) {
  // The cast value 3 lies outside the enumerators and must give an empty text while the call still
  // goes out, as "logQuestBegin(4, , q4, Tower, 50, 2)". The three functions take the same
  // arguments, so one type text is expected in each.
  const std::pair<QuestType, const char*> cases[] = {{QuestType::NEW, "new"},
                                                     {QuestType::MAIN, "main"},
                                                     {QuestType::SUB, "sub"},
                                                     {static_cast<QuestType>(3), ""}};
  for (const auto& [type, text] : cases) {
    recording_.Clear();
    QuillfinSDK::LogQuestBegin(4, type, "q4", "Tower", 50, 2);
    QuillfinSDK::LogQuestCompleted(4, type, "q4", "Tower", 100, 2);
    QuillfinSDK::LogQuestFailed(4, type, "q4", "Tower", 0, 3);
    const std::string t = text;
    EXPECT_EQ(SdkCalls(), (Calls{"logQuestBegin(4, " + t + ", q4, Tower, 50, 2)",
                                 "logQuestCompleted(4, " + t + ", q4, Tower, 100, 2)",
                                 "logQuestFailed(4, " + t + ", q4, Tower, 0, 3)"}));
  }
  // The recording was cleared at the start of the last case, so it holds one logQuestBegin, as
  // ArgTypesOf requires.
  EXPECT_EQ(ArgTypesOf("logQuestBegin"),
            (Calls{"int", "java.lang.String", "java.lang.String", "java.lang.String", "int", "int"}));
}

TEST_F(QuillfinSDKTest, AdvertisementTypesGoOutAsTexts) {
  // An unknown type, here -1, goes out as an empty text, so the expected call reads "logAdvOpen(t,
  // )".
  const std::pair<ADVType, const char*> cases[] = {{ADVType::REWARD, "reward"},
                                                   {ADVType::INTERSTITIAL, "interstitial"},
                                                   {ADVType::BANNER, "banner"},
                                                   {ADVType::NATIVE, "native"},
                                                   {static_cast<ADVType>(-1), ""}};
  for (const auto& [type, text] : cases) {
    recording_.Clear();
    QuillfinSDK::LogAdvOpen("t", type);
    QuillfinSDK::LogAdvClose("t", type);
    QuillfinSDK::LogAdvContentShow("t", type);
    QuillfinSDK::LogAdvContentClick("t", type);
    const std::string s = std::string("(t, ") + text + ")";
    EXPECT_EQ(SdkCalls(), (Calls{"logAdvOpen" + s, "logAdvClose" + s, "logAdvContentShow" + s,
                                 "logAdvContentClick" + s}));
  }
}

// The Java method takes an int where the bridge takes a bool. The type check matters because a
// Java boolean would select another method signature.
TEST_F(QuillfinSDKTest, ReadyFlagIsAnIntOneOrZero) {
  QuillfinSDK::LogAdvReady("6001 Build Revive Show", ADVType::REWARD, false);
  QuillfinSDK::LogAdvReady("x", ADVType::BANNER, true);
  EXPECT_EQ(SdkCalls(),
            (Calls{"logAdvReady(6001 Build Revive Show, reward, 0)", "logAdvReady(x, banner, 1)"}));
  for (const auto& call : recording_.CallsTo(kSdk, "logAdvReady"))
    EXPECT_EQ(call.argTypes, (Calls{"java.lang.String", "java.lang.String", "int"}));
}

TEST_F(QuillfinSDKTest, GendersGoOutAsTheirCodes) {
  // A value outside the enumerators, here 9, falls back to the code of OTHER, 0. The codes are
  // written as text only for the comparison; they are sent as int.
  const std::pair<Gender, const char*> cases[] = {
      {Gender::MALE, "1"}, {Gender::FEMALE, "2"}, {Gender::OTHER, "0"}, {static_cast<Gender>(9), "0"}};
  for (const auto& [gender, code] : cases) {
    recording_.Clear();
    QuillfinSDK::LogRegister("acc", "guest", 30, gender);
    EXPECT_EQ(SdkCalls(), Calls{std::string("logRegister(acc, guest, 30, ") + code + ")"});
    EXPECT_EQ(ArgTypesOf("logRegister"), (Calls{"java.lang.String", "java.lang.String", "int", "int"}));
  }
}

TEST_F(QuillfinSDKTest, TableValuesArePutByTheirType) {
  // The C++ type of an entry picks the put method, and the puts keep the table's order. The long
  // is 1 shifted by 40, or 1099511627776, which a 32-bit int couldn't hold. 1.5 and 2.25 have
  // exact binary forms, so their printed text is stable.
  const Hashtable table{{"s", "text"}, {"i", 7},    {"l", int64_t{1} << 40},
                        {"f", 1.5f},   {"d", 2.25}, {"b", true}};
  QuillfinSDK::LogEvent(QuillfinSDK::WYXEX_CLICK, table);
  EXPECT_EQ(BundlePuts(), (Calls{"putString(s, text)", "putInt(i, 7)", "putLong(l, 1099511627776)",
                                 "putFloat(f, 1.5)", "putDouble(d, 2.25)", "putBoolean(b, true)"}));
  EXPECT_EQ(SdkCalls(), Calls{"logEvent(67262581, android.os.Bundle)"});
  EXPECT_EQ(ArgTypesOf("logEvent"), (Calls{"int", "android.os.Bundle"}));
}

TEST_F(QuillfinSDKTest, AValueThatIsNoPlainValueStopsTheCallBeforeAnyJavaCall) {
  // The valid int comes first on purpose: converting entry by entry would already have made a Java
  // call when flag_s is reached. The two rejected values are a null C string and a Java object.
  const Hashtable tables[] = {
      {{"position_x_l", 1}, {"flag_s", static_cast<const char*>(nullptr)}},
      {{"position_x_l", 1}, {"flag_s", android::Bundle().object()}},
  };
  for (const Hashtable& table : tables) {
    // Building the second table creates a Bundle, which is itself a Java call, so the recording is
    // cleared only after the tables exist.
    recording_.Clear();
    try {
      QuillfinSDK::LogClick("1040 Tower Place", table);
      ADD_FAILURE() << "no conversion error";
    } catch (const std::invalid_argument& e) {
      // The message ends with the key of the rejected entry.
      EXPECT_STREQ(e.what(), "Hashtable里只能放值类型, key=flag_s");
    }
    // The text after << is evaluated only on failure, so element 0 is not read from an empty list.
    EXPECT_TRUE(recording_.Calls().empty()) << recording_.Calls()[0].ToString();
  }
}

TEST_F(QuillfinSDKTest, InitTwiceInitialisesTheAdLayerOnce) {
  // Both are static and may be set by an earlier test; without the reset the first Init could find
  // its work already done.
  QuillfinSDK::inited = false;
  HaldenADManager::_bridge = nullptr;
  QuillfinSDK::Init();
  EXPECT_NE(HaldenADManager::_bridge, nullptr);
  EXPECT_NE(Halden::Library::Loom::Instance(), nullptr);
  // The bridge serves as a marker: a second run of the ad layer's initialisation would fill it
  // again, so it must still be null after the next Init.
  HaldenADManager::_bridge = nullptr;
  QuillfinSDK::Init();
  EXPECT_EQ(HaldenADManager::_bridge, nullptr);
  // The library initialises itself on the Java side.
  EXPECT_TRUE(recording_.CallsTo(kSdk).empty());
}

TEST_F(QuillfinSDKTest, QueriesAnswerWithTheLibrarysValues) {
  EXPECT_FALSE(QuillfinSDK::IsEurope());
  Settings::SetInt("sdk.analytics.is_europe", 1);
  EXPECT_TRUE(QuillfinSDK::IsEurope());
  QuillfinSDK::SetPersonalizedAdAgree(true);
  EXPECT_TRUE(QuillfinSDK::IsPersonalizedAdAgree());
  QuillfinSDK::SetPersonalizedAdAgree(false);
  EXPECT_FALSE(QuillfinSDK::IsPersonalizedAdAgree());
  // A file that isn't there is nullopt, which callers can tell apart from a file with empty
  // content. Once the setting holds "{}", the same query returns that text.
  EXPECT_EQ(QuillfinSDK::GetCloudFileContent("cfg.json"), std::nullopt);
  Settings::SetString("sdk.analytics.cloud_file.cfg.json", "{}");
  EXPECT_EQ(QuillfinSDK::GetCloudFileContent("cfg.json"), "{}");
  for (const auto& call : recording_.CallsTo(kSdk, "setPersonalizedAdAgree"))
    EXPECT_EQ(call.argTypes, Calls{"boolean"});
}

TEST_F(QuillfinSDKTest, DictionariesGoOutAsStringBundleAndHashMap) {
  QuillfinSDK::LogByBranch("share", {{"k", "v"}});
  QuillfinSDK::LogByFlurry("share", {{"k", "v"}});
  EXPECT_EQ(SdkCalls(),
            (Calls{"logByBranch(share, android.os.Bundle)", "logByFlurry(share, java.util.HashMap)"}));
  // BundlePuts covers Bundles alone, so this one entry belongs to the Branch call; the Flurry
  // entry is counted through HashMap.put below.
  EXPECT_EQ(BundlePuts(), Calls{"putString(k, v)"});
  ASSERT_EQ(recording_.CallsTo("java.util.HashMap", "put").size(), 1u);
}

TEST_F(QuillfinSDKTest, CallsWhileTheRuntimeIsStoppedAreDroppedAndAFreshStartIsReached) {
  // Using the bridge once before the stop means that whatever it keeps between calls comes from
  // the first runtime. The last check then shows that it reaches the second one.
  QuillfinSDK::LogClick("before", Hashtable{{"i", 1}});
  engine_.Stop();
  // The three calls build different Java arguments, a typed Bundle, a string Bundle and a HashMap,
  // and none may throw when there is no runtime to build them in.
  EXPECT_NO_THROW(QuillfinSDK::LogClick("stopped", Hashtable{{"i", 2}}));
  EXPECT_NO_THROW(QuillfinSDK::LogByBranch("stopped", {{"k", "v"}}));
  EXPECT_NO_THROW(QuillfinSDK::LogByFlurry("stopped", {{"k", "v"}}));

  StartEngine();
  recording_.Clear();
  QuillfinSDK::LogClick("again", Hashtable{{"i", 3}});
  EXPECT_EQ(SdkCalls(), Calls{"logClick(again, android.os.Bundle)"});
}

TEST_F(QuillfinSDKTest, CollectorsFillTheJavaMapInTurnWithAFreshDictionary) {
  StatusCollectorImpl collector;
  // Setting a collector adds it and keeps the earlier ones. Each gets an empty dictionary, whose
  // entries are copied to the Java map before the next runs. Both use key "a", so the puts are a=1
  // then a=2, and the map ends with 2.
  collector.SetStatusCollector([](auto& d) { d["a"] = "1"; });
  collector.SetStatusCollector([](auto& d) {
    EXPECT_TRUE(d.empty());
    d["a"] = "2";
  });
  android::HashMap map;
  recording_.Clear();
  // Goes through the proxy, the way the Java side reports back, so the callback name and the map
  // conversion are covered too.
  collector.proxy().Call("onCollectStatus", map.object());
  Calls puts;
  for (const auto& call : recording_.CallsTo("java.util.HashMap", "put"))
    puts.push_back(call.argValues[0] + "=" + call.argValues[1]);
  EXPECT_EQ(puts, (Calls{"a=1", "a=2"}));
  EXPECT_EQ(map.Get("a").AsString(), "2");

  // An empty collector is accepted here and fails only when the callback runs it.
  collector.SetStatusCollector(nullptr);
  EXPECT_ANY_THROW(collector.proxy().Call("onCollectStatus", map.object()));
}

TEST_F(QuillfinSDKTest, DevelopmentBuildsTraceEveryCall) {
  if (!Log::IsDevelopmentBuild()) GTEST_SKIP() << "trace lines exist only in development builds";
  struct TraceCase {
    std::function<void()> call;
    const char* line;
  };
  // The texts are compared literally, including how an enumeration is shown: some lines print its
  // wire text, such as reward, and others the enumerator's name, such as REWARD.
  const TraceCase cases[] = {
      {[] { QuillfinSDK::mCore().Init(); }, "[dev] [QuillfinSDK] init() called\n"},
      {[] { QuillfinSDK::LogMainPageShow(); }, "[dev] [QuillfinSDK] LogMainPageShow() called\n"},
      {[] { QuillfinSDK::IsPersonalizedAdAgree(); },
       "[dev] [QuillfinSDK] IsPersonalizedAdAgree() called with:\n"},
      {[] {
         QuillfinSDK::LogClick("n", Hashtable{{"position_x_l", 2}});
       },
       "[dev] [QuillfinSDK] LogClick() called with: name=n, eventParams={position_x_l=2}\n"},
      {[] { QuillfinSDK::LogAdvOpen("t", ADVType::REWARD); },
       "[dev] [QuillfinSDK] LogAdvOpen() called with: trigger=t, advTypereward\n"},
      {[] { QuillfinSDK::LogAdvContentClick("t", ADVType::REWARD); },
       "[dev] [QuillfinSDK] LogAdvContentClick() called with: trigger=t, advType=REWARD\n"},
      {[] { QuillfinSDK::LogAdvReady("t", ADVType::BANNER, false); },
       "[dev] [QuillfinSDK] LogAdvReady() called with: trigger=t, advType=banner, isReady=false\n"},
      {[] { QuillfinSDK::LogRegister("a", "b", 3, Gender::FEMALE); },
       "[dev] [QuillfinSDK] LogRegister() called with: accountId=a, accountType=b, age=3, gender=FEMALE\n"},
      {[] { QuillfinSDK::LogQuestFailed(1, QuestType::SUB, "i", "n", 2, 3); },
       "[dev] [QuillfinSDK] LogQuestFailed() called with: questIndex=1 ,questType=sub, questType=sub, "
       "questId=i, "
       "questName=n, progress=2, times=3\n"},
      {[] { QuillfinSDK::LogBuy("gem", 3, 0.5); },
       "[dev] [QuillfinSDK] LogBuy() called with: itemName=gem, itemNum=3, itemTotalPrice=0.5\n"},
  };
  for (const TraceCase& c : cases) {
    const std::string log = CaptureLog(c.call).text;
    // The line must open the captured log, so the trace has to be written before anything else the
    // call logs.
    EXPECT_EQ(log.rfind(c.line, 0), 0u) << log;
  }
}

}  // namespace
}  // namespace ostrel::test
