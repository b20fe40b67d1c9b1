/*
 * Turns each analytics operation into a static call on the library's Java class. An operation
 * first writes a debug line in development builds, then passes its arguments to Call, which looks
 * the class up afresh and drops the call when it is absent. Operations with a dictionary or table
 * check Available themselves and build the Bundle or map inside Guarded, because building it
 * already needs the Java runtime. Java errors end in the log, but a table with an unsupported
 * value throws std::invalid_argument to the caller. The class handle mSdkClz is the state these
 * calls share.
 */
#include "analytics/QuillfinInAppSDKCore.h"

#include <stdexcept>
#include <utility>

#include "analytics/QuillfinSDK.h"
#include "platform/App.h"

using namespace ostrel;
using java::Value;

namespace {

// Debug lines are built only in development builds: guard each Trace with Tracing().
bool Tracing() {
  // Callers ask this before they build trace arguments, so other builds don't pay for turning
  // tables and dictionaries into text.
  return Log::IsDevelopmentBuild();
}

// The tail is appended as it is, so it must bring its own leading space: an empty tail gives
// "[QuillfinSDK] LogLogin() called".
void TraceLine(std::string_view op, std::string_view tail) {
  std::string line = "[";
  line += QuillfinInAppSDKCore::LOG_TAG;
  line += "] ";
  line += op;
  line += "() called";
  line += tail;
  Log::Dev(line);
}

// "[QuillfinSDK] Op() called with: a=1, b=x".
void Trace(std::string_view op, std::initializer_list<std::pair<const char*, Value>> args) {
  std::string tail = " with: ";
  // Puts the separator before each entry but the first, so no comma is left at the end.
  bool first = true;
  for (const auto& [name, value] : args) {
    if (!first) tail += ", ";
    first = false;
    tail += name;
    tail += "=";
    tail += value.ToString();
  }
  TraceLine(op, tail);
}

// Builds a call's Bundle or map and makes the call; building needs the runtime too, so its
// errors are dropped the same way as the library's.
template <class Fn>
void Guarded(const char* method, Fn&& fn) {
  // Only java::Exception is caught. A std::invalid_argument from ToBundle would pass through to
  // the caller.
  try {
    fn();
  } catch (const java::Exception& e) {
    Log::Error(std::string("QuillfinSDK: ") + method + " failed: " + e.what());
  }
}

// Writes entries in key order, as std::map keeps them: a=1 and b=2 give "{a=1, b=2}", and an empty
// dictionary gives "{}".
std::string DictionaryText(const QuillfinInAppSDKCore::StringDictionary& dic) {
  std::string out = "{";
  for (const auto& [key, value] : dic) {
    // The text starts as "{" with size 1, so a larger size means an entry has already been
    // written.
    if (out.size() > 1) out += ", ";
    out += key + "=" + value;
  }
  return out + "}";
}

}  // namespace

// The class found here is replaced by Available before any call uses it, so making this object
// before the runtime has started does no harm to later calls.
QuillfinInAppSDKCore::QuillfinInAppSDKCore() : mSdkClz(java::Class::Find(SdkClassName)) {}

bool QuillfinInAppSDKCore::Available() {
  // Looked up on every call: the runtime may start after this object is made, and one that has
  // stopped (or started afresh) must not be reached through a class it has forgotten.
  mSdkClz = java::Class::Find(SdkClassName);
  return static_cast<bool>(mSdkClz);
}

// The single way to the library. It refreshes the class through Available, then calls the static
// method with the arguments in list order. An absent class and a thrown Java error both give a
// default Value, so a caller can't tell them apart; only the error leaves a log line.
Value QuillfinInAppSDKCore::Call(const char* method, std::initializer_list<Value> args) {
  if (!Available()) return Value();
  try {
    // The span only points into the initializer list, whose values live until the caller's full
    // expression ends, so nothing may keep it after the call.
    return mSdkClz.CallStaticWith(method, std::span<const Value>(args.begin(), args.size()));
  } catch (const java::Exception& e) {
    Log::Error(std::string("QuillfinSDK: ") + method + " failed: " + e.what());
    return Value();
  }
}

// The numeric value of the enum never reaches Java, only this text: QuestType::MAIN, which is 1,
// goes out as "main".
std::string_view QuillfinInAppSDKCore::QuestTypeText(QuestType questType) {
  switch (questType) {
    case QuestType::NEW:
      return QUEST_TYPE_NEW;
    case QuestType::MAIN:
      return QUEST_TYPE_MAIN;
    case QuestType::SUB:
      return QUEST_TYPE_SUB;
  }
  // Reached by a value cast from outside the enumeration, such as static_cast<QuestType>(7). The
  // switch has no default, which lets the compiler warn when a new enumerator lacks a case.
  return "";
}

// Works like QuestTypeText; the LogAdv calls that take an ADVType send this text.
std::string_view QuillfinInAppSDKCore::AdvTypeText(ADVType advType) {
  switch (advType) {
    case ADVType::REWARD:
      return ADV_TYPE_REWARD;
    case ADVType::INTERSTITIAL:
      return ADV_TYPE_INTERSTITIAL;
    case ADVType::BANNER:
      return ADV_TYPE_BANNER;
    case ADVType::NATIVE:
      return ADV_TYPE_NATIVE;
  }
  return "";
}

// Java gets the int constants of QuillfinSDK, not the enum's own values. Anything but MALE and
// FEMALE, even a value outside the enumeration, becomes GENDER_OTHER.
int QuillfinInAppSDKCore::GenderCode(Gender gender) {
  switch (gender) {
    case Gender::MALE:
      return QuillfinSDK::GENDER_MALE;
    case Gender::FEMALE:
      return QuillfinSDK::GENDER_FEMALE;
    default:
      return QuillfinSDK::GENDER_OTHER;
  }
}

// Stops at the first null or object value and throws with a message that only value types may be
// put in the Hashtable, followed by the key. An empty table passes.
void QuillfinInAppSDKCore::CheckTable(const Hashtable& table) {
  for (const auto& [key, value] : table.entries()) {
    if (value.IsNull() || value.kind() == Value::Kind::Object)
      throw std::invalid_argument("Hashtable里只能放值类型, key=" + std::string(key));
  }
}

// Copies entry by entry, so an empty table gives an empty Bundle. Needs the Java runtime, which is
// why LogEvent and LogClick call it only after Available, inside Guarded.
android::Bundle QuillfinInAppSDKCore::ToBundle(const Hashtable& table) {
  // Checked first, so a bad table makes no Java call at all.
  CheckTable(table);
  android::Bundle bundle(java::New(PackageBundle));
  for (const auto& [key, value] : table.entries()) {
    // An Android Bundle keeps the type an entry was put with, and getLong on an entry put as an
    // int gives the default. So 5 held as Int must go through PutInt and 5 held as Long through
    // PutLong.
    switch (value.kind()) {
      case Value::Kind::String:
        bundle.PutString(key, value.AsStringView());
        break;
      case Value::Kind::Int:
        bundle.PutInt(key, value.AsInt());
        break;
      case Value::Kind::Long:
        bundle.PutLong(key, value.AsLong());
        break;
      case Value::Kind::Float:
        bundle.PutFloat(key, value.AsFloat());
        break;
      case Value::Kind::Double:
        bundle.PutDouble(key, value.AsDouble());
        break;
      case Value::Kind::Boolean:
        bundle.PutBoolean(key, value.AsBool());
        break;
      case Value::Kind::Null:
      case Value::Kind::Object:
        break;  // rejected above
    }
  }
  return bundle;
}

// Makes no Java call, so the other operations don't depend on it having run.
void QuillfinInAppSDKCore::Init() {
  if (Tracing()) TraceLine("init", "");
}

// Hands the function to the member collector and doesn't go through Call, so it works the same
// whether or not the library's class is found.
void QuillfinInAppSDKCore::SetStatusCollector(StatusCollectorImpl::StatusCollectFunc statusCollectFunc) {
  statusCollectorImpl.SetStatusCollector(std::move(statusCollectFunc));
}

std::optional<std::string> QuillfinInAppSDKCore::GetCloudFileContent(std::string_view fileName) {
  if (Tracing()) Trace("GetCloudFileContent", {{"fileName", fileName}});
  const Value content = Call("getCloudFileContent", {fileName});
  // No value means a null answer, an absent library or a Java error. An empty string from Java is
  // kept as a present but empty result.
  if (content.IsNull()) return std::nullopt;
  return content.AsString();
}

void QuillfinInAppSDKCore::LogByBranch(std::string_view eventName) {
  if (Tracing()) Trace("LogByBranch", {{"eventName", eventName}});
  Call("logByBranch", {eventName});
}

void QuillfinInAppSDKCore::LogByBranch(std::string_view eventName, const StringDictionary& dic) {
  if (Tracing()) Trace("LogByBranch", {{"eventName", eventName}, {"dic", DictionaryText(dic)}});
  // Checked before the Bundle is made, since java::New can't work without the runtime. Call
  // repeats the check for itself.
  if (!Available()) return;
  Guarded("logByBranch", [&] {
    // An empty dictionary still sends an empty Bundle, and so uses the Java method with two
    // arguments, not the one with the name alone.
    android::Bundle bundle(java::New(PackageBundle));
    for (const auto& [key, value] : dic) bundle.PutString(key, value);
    Call("logByBranch", {eventName, bundle.object()});
  });
}

void QuillfinInAppSDKCore::LogByFlurry(std::string_view eventName) {
  if (Tracing()) Trace("LogByFlurry", {{"eventName", eventName}});
  Call("logByFlurry", {eventName});
}

void QuillfinInAppSDKCore::LogByFlurry(std::string_view eventName, const StringDictionary& dic) {
  if (Tracing()) Trace("LogByFlurry", {{"eventName", eventName}, {"dic", DictionaryText(dic)}});
  if (!Available()) return;
  Guarded("logByFlurry", [&] {
    // This call takes a Java map where logByBranch takes a Bundle; the two containers are not
    // interchangeable.
    android::HashMap map;
    for (const auto& [key, value] : dic) map.Put(key, value);
    Call("logByFlurry", {eventName, map.object()});
  });
}

void QuillfinInAppSDKCore::LogEvent(int eventName, const Hashtable& hashTableObj) {
  if (Tracing()) Trace("LogEvent", {{"eventName", eventName}, {"hashTableObj", hashTableObj.ToString()}});
  // Stands before the Available test so that a bad table throws even where the library is absent,
  // as in tests, and not only on a device. ToBundle checks again for callers that use it directly.
  CheckTable(hashTableObj);
  if (!Available()) return;
  Guarded("logEvent", [&] { Call("logEvent", {eventName, ToBundle(hashTableObj).object()}); });
}

void QuillfinInAppSDKCore::LogClick(std::string_view name) {
  if (Tracing()) Trace("LogClick", {{"name", name}});
  Call("logClick", {name});
}

void QuillfinInAppSDKCore::LogClick(std::string_view name, const Hashtable& eventParams) {
  if (Tracing()) Trace("LogClick", {{"name", name}, {"eventParams", eventParams.ToString()}});
  // Same order as in LogEvent: the table is checked first, then the library, then the Bundle is
  // built.
  CheckTable(eventParams);
  if (!Available()) return;
  Guarded("logClick", [&] { Call("logClick", {name, ToBundle(eventParams).object()}); });
}

void QuillfinInAppSDKCore::ShareText(std::string_view dialogTitle, std::string_view title,
                                     std::string_view content) {
  if (Tracing()) Trace("ShareText", {{"dialogTitle", dialogTitle}, {"title", title}, {"content", content}});
  Call("shareText", {dialogTitle, title, content});
}

void QuillfinInAppSDKCore::SetPersonalizedAdAgree(bool consent) {
  if (Tracing()) Trace("SetPersonalizedAdAgree", {{"consent", consent}});
  Call("setPersonalizedAdAgree", {consent});
}

bool QuillfinInAppSDKCore::IsPersonalizedAdAgree() {
  if (Tracing()) TraceLine("IsPersonalizedAdAgree", " with:");
  const Value agreed = Call("isPersonalizedAdEnable", {});
  // The kind is tested before AsBool, because a dropped or failed call gives no Boolean. The
  // answer is then false, the same as a refusal.
  return agreed.kind() == Value::Kind::Boolean && agreed.AsBool();
}

bool QuillfinInAppSDKCore::IsEurope() {
  if (Tracing()) TraceLine("IsEurope", "");
  const Value europe = Call("isEurope", {});
  // False also covers an absent library or a failed call, so it doesn't prove that the user is
  // outside Europe.
  return europe.kind() == Value::Kind::Boolean && europe.AsBool();
}

void QuillfinInAppSDKCore::LogMainPageShow() {
  if (Tracing()) TraceLine("LogMainPageShow", "");
  Call("logMainPageShow", {});
}

void QuillfinInAppSDKCore::LogRegister(std::string_view accountId, std::string_view accountType, int age,
                                       Gender gender) {
  if (Tracing())
    Trace(
        "LogRegister",
        {{"accountId", accountId}, {"accountType", accountType}, {"age", age}, {"gender", ToString(gender)}});
  // The trace shows the gender as text, while Java receives the int from GenderCode.
  Call("logRegister", {accountId, accountType, age, GenderCode(gender)});
}

void QuillfinInAppSDKCore::LogLogin() {
  if (Tracing()) TraceLine("LogLogin", "");
  Call("logLogin", {});
}

void QuillfinInAppSDKCore::LogLogin(std::string_view accountId, std::string_view accountLevel) {
  if (Tracing()) Trace("LogLogin", {{"accountId", accountId}, {"accountLevel", accountLevel}});
  Call("logLogin", {accountId, accountLevel});
}

void QuillfinInAppSDKCore::LogPaySuccess(std::string_view transactionId, std::string_view paymentType,
                                         std::string_view currencyType, double realCoinNum,
                                         int64_t virtualCoinNum, std::string_view iapName, int64_t iapNum) {
  if (Tracing())
    Trace("LogPaySuccess", {{"transactionId", transactionId},
                            {"paymentType", paymentType},
                            {"currencyType", currencyType},
                            {"realCoinNum", realCoinNum},
                            {"virtualCoinNum", virtualCoinNum},
                            {"iapName", iapName},
                            {"iapNum", iapNum}});
  // Arguments are matched by position, so the order must stay: the real amount as a double comes
  // before the virtual amount as a 64-bit integer. No range is checked here.
  Call("logPaySuccess",
       {transactionId, paymentType, currencyType, realCoinNum, virtualCoinNum, iapName, iapNum});
}

void QuillfinInAppSDKCore::LogBuy(std::string_view itemName) {
  if (Tracing()) Trace("LogBuy", {{"itemName", itemName}});
  Call("logBuy", {itemName});
}

void QuillfinInAppSDKCore::LogBuy(std::string_view itemName, int64_t itemNum, double itemTotalPrice) {
  if (Tracing())
    Trace("LogBuy", {{"itemName", itemName}, {"itemNum", itemNum}, {"itemTotalPrice", itemTotalPrice}});
  Call("logBuy", {itemName, itemNum, itemTotalPrice});
}

void QuillfinInAppSDKCore::LogSell(std::string_view itemName, int64_t itemNum, double itemTotalPrice) {
  if (Tracing())
    Trace("LogSell", {{"itemName", itemName}, {"itemNum", itemNum}, {"itemTotalPrice", itemTotalPrice}});
  Call("logSell", {itemName, itemNum, itemTotalPrice});
}

void QuillfinInAppSDKCore::LogQuestBegin(int questIndex) {
  if (Tracing()) Trace("LogQuestBegin", {{"questIndex", questIndex}});
  Call("logQuestBegin", {questIndex});
}

// The three detailed quest calls differ only in the two names they give QuestCall: the first for
// the trace, the second for the Java method.
void QuillfinInAppSDKCore::LogQuestBegin(int questIndex, QuestType questType, std::string_view questId,
                                         std::string_view questName, int progress, int times) {
  QuestCall("LogQuestBegin", "logQuestBegin", questIndex, questType, questId, questName, progress, times);
}

void QuillfinInAppSDKCore::LogQuestCompleted(int questIndex) {
  if (Tracing()) Trace("LogQuestCompleted", {{"questIndex", questIndex}});
  Call("logQuestCompleted", {questIndex});
}

void QuillfinInAppSDKCore::LogQuestCompleted(int questIndex, QuestType questType, std::string_view questId,
                                             std::string_view questName, int progress, int times) {
  QuestCall("LogQuestCompleted", "logQuestCompleted", questIndex, questType, questId, questName, progress,
            times);
}

void QuillfinInAppSDKCore::LogQuestFailed(int questIndex) {
  if (Tracing()) Trace("LogQuestFailed", {{"questIndex", questIndex}});
  Call("logQuestFailed", {questIndex});
}

void QuillfinInAppSDKCore::LogQuestFailed(int questIndex, QuestType questType, std::string_view questId,
                                          std::string_view questName, int progress, int times) {
  QuestCall("LogQuestFailed", "logQuestFailed", questIndex, questType, questId, questName, progress, times);
}

// Shared body of the detailed begin, completed and failed calls. The type text is worked out once,
// for both the trace and the call.
void QuillfinInAppSDKCore::QuestCall(const char* op, const char* method, int questIndex, QuestType questType,
                                     std::string_view questId, std::string_view questName, int progress,
                                     int times) {
  const std::string_view type = QuestTypeText(questType);
  if (Tracing()) {
    // The library's own trace writes the type twice; kept so log readers match both sides.
    std::string tail = " with: questIndex=" + std::to_string(questIndex);
    // Built by hand because Trace puts ", " between entries. For index 3 and MAIN the line reads
    // "questIndex=3 ,questType=main, questType=main", with the space before the first comma.
    tail += " ,questType=" + std::string(type) + ", questType=" + std::string(type);
    tail += ", questId=" + std::string(questId) + ", questName=" + std::string(questName);
    tail += ", progress=" + std::to_string(progress) + ", times=" + std::to_string(times);
    TraceLine(op, tail);
  }
  Call(method, {questIndex, type, questId, questName, progress, times});
}

void QuillfinInAppSDKCore::LogSubscribe(std::string_view subscriptionId, std::string_view paymentType,
                                        std::string_view currencyType, double realCoinNum) {
  if (Tracing())
    Trace("LogSubscribe", {{"subscriptionId", subscriptionId},
                           {"paymentType", paymentType},
                           {"currencyType", currencyType},
                           {"realCoinNum", realCoinNum}});
  Call("logSubscribe", {subscriptionId, paymentType, currencyType, realCoinNum});
}

void QuillfinInAppSDKCore::LogCustomEvent(std::string_view name, std::string_view customParamsJson) {
  if (Tracing()) Trace("LogCustomEvent", {{"name", name}, {"customParamsJson", customParamsJson}});
  // The JSON is passed on as plain text; it is neither parsed nor checked here.
  Call("logCustomEvent", {name, customParamsJson});
}

void QuillfinInAppSDKCore::LogAdvReady(std::string_view trigger, ADVType advType, bool isReady) {
  const std::string_view type = AdvTypeText(advType);
  if (Tracing()) Trace("LogAdvReady", {{"trigger", trigger}, {"advType", type}, {"isReady", isReady}});
  // The flag goes out as the int 1 or 0, not as a Boolean, though the trace shows the bool itself.
  Call("logAdvReady", {trigger, type, isReady ? 1 : 0});
}

void QuillfinInAppSDKCore::LogAdvOpen(std::string_view trigger, ADVType advType) {
  const std::string_view type = AdvTypeText(advType);
  if (Tracing())
    TraceLine("LogAdvOpen", " with: trigger=" + std::string(trigger) + ", advType" + std::string(type));
  Call("logAdvOpen", {trigger, type});
}

void QuillfinInAppSDKCore::LogAdvClose(std::string_view trigger, ADVType advType) {
  const std::string_view type = AdvTypeText(advType);
  if (Tracing()) Trace("LogAdvClose", {{"trigger", trigger}, {"advType", type}});
  Call("logAdvClose", {trigger, type});
}

void QuillfinInAppSDKCore::LogAdvContentShow(std::string_view trigger, ADVType advType) {
  const std::string_view type = AdvTypeText(advType);
  if (Tracing()) Trace("LogAdvContentShow", {{"trigger", trigger}, {"advType", type}});
  Call("logAdvContentShow", {trigger, type});
}

void QuillfinInAppSDKCore::LogAdvContentClick(std::string_view trigger, ADVType advType) {
  if (Tracing()) Trace("LogAdvContentClick", {{"trigger", trigger}, {"advType", ToString(advType)}});
  // The trace uses the enum's ToString, but Java gets the same wire text as in the other LogAdv
  // calls.
  Call("logAdvContentClick", {trigger, AdvTypeText(advType)});
}

void QuillfinInAppSDKCore::LogAdvRewarded(std::string_view trigger) {
  if (Tracing()) Trace("LogAdvRewarded", {{"trigger", trigger}});
  Call("logAdvRewarded", {trigger});
}
