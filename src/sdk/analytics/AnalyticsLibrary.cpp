/*
 * Registers the analytics classes with the Java runtime and turns each call on the main one into a
 * log line. Add wraps a method in a lambda that computes the answer, if there is one, and hands
 * the arguments and result to WriteLine, which writes the line and passes the result back to the
 * Java caller. Reports come from the kReports table, while queries read stored settings, so a
 * value stored by setPersonalizedAdAgree is what isPersonalizedAdEnable later returns. The
 * language lookup is registered without Add and leaves no line.
 */
#include "sdk/analytics/AnalyticsLibrary.h"

#include <cstdlib>

#include "engine/java/ClassDef.h"
#include "sdk/common/JsonLines.h"
#include "sdk/common/LibrarySettings.h"

namespace ostrel::sdk {

using java::Args;
using java::Signature;
using java::Value;

namespace {

// One row per overload: sig is a JVM descriptor, so "(ILandroid/os/Bundle;)V" takes an int and a
// Bundle and returns nothing. Its parameter types also label the logged arguments.
struct LoggedMethod {
  const char* name;
  const char* sig;
};

// The calls that only report: logged, nothing answered.
constexpr LoggedMethod kReports[] = {
    {"logByBranch", "(Ljava/lang/String;)V"},
    {"logByBranch", "(Ljava/lang/String;Landroid/os/Bundle;)V"},
    {"logByFlurry", "(Ljava/lang/String;)V"},
    {"logByFlurry", "(Ljava/lang/String;Ljava/util/HashMap;)V"},
    {"logEvent", "(ILandroid/os/Bundle;)V"},
    {"logClick", "(Ljava/lang/String;)V"},
    {"logClick", "(Ljava/lang/String;Landroid/os/Bundle;)V"},
    {"shareText", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"logMainPageShow", "()V"},
    {"logRegister", "(Ljava/lang/String;Ljava/lang/String;II)V"},
    {"logLogin", "()V"},
    {"logLogin", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"logPaySuccess", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DJLjava/lang/String;J)V"},
    {"logBuy", "(Ljava/lang/String;)V"},
    {"logBuy", "(Ljava/lang/String;JD)V"},
    {"logSell", "(Ljava/lang/String;JD)V"},
    {"logQuestBegin", "(I)V"},
    {"logQuestBegin", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V"},
    {"logQuestCompleted", "(I)V"},
    {"logQuestCompleted", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V"},
    {"logQuestFailed", "(I)V"},
    {"logQuestFailed", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V"},
    {"logSubscribe", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;D)V"},
    {"logCustomEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"logAdvReady", "(Ljava/lang/String;Ljava/lang/String;I)V"},
    {"logAdvOpen", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"logAdvClose", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"logAdvContentShow", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"logAdvContentClick", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"logAdvRewarded", "(Ljava/lang/String;)V"},
};

// A null result marks a plain report, and the Java caller then gets an empty Value.
Value WriteLine(const char* method, const Signature& sig, Args args, const Value* result) {
  JsonWriter& line = LineWriter();
  BeginCallLine(line, method);
  WriteArguments(line.Key("args"), sig, args);
  // The return type is tested too, because setPersonalizedAdAgree has an answer function but
  // returns void, and its line must carry no "result".
  if (result && sig.result.kind != java::Type::Kind::Void) WriteValue(line.Key("result"), *result);
  AppendJsonLine(kAnalyticsLogFile, line.EndObject().text());
  return result ? *result : Value();
}

// A method that logs its call, with `answer` computing the result of a query.
void Add(java::ClassBuilder& b, const char* name, const char* sig,
         std::function<Value(Args)> answer = nullptr) {
  // The signature is parsed once here, not at every call. The lambda keeps name as a bare pointer,
  // so it must outlive the registration, as a string literal does.
  b.Static(name, sig, [name, parsed = Signature::Parse(sig), answer = std::move(answer)](Args a) {
    if (!answer) return WriteLine(name, parsed, a, nullptr);
    // Computed before WriteLine clears and fills the thread's shared line writer, so an answer
    // that logged something itself could not spoil this line.
    const Value result = answer(a);
    return WriteLine(name, parsed, a, &result);
  });
}

// An absent key becomes a Java null, which the caller can tell from a stored text.
Value OptionalText(std::string_view key) {
  auto text = SettingString(key);
  return text ? Value(*text) : Value();
}

std::string SystemLanguage() {
  const char* lang = std::getenv("LANG");
  // Keeps the two-letter language code: "de_DE.UTF-8" gives "de". An unset or empty LANG gives an
  // empty code, which falls back to "en" below.
  std::string code = lang && *lang ? std::string(lang).substr(0, 2) : "";
  // "POSIX" has been cut to "PO" by now, hence that odd comparison; it names no language and
  // becomes "en".
  return code.size() == 2 && code != "C" && code != "PO" ? code : "en";
}

}  // namespace

void AnalyticsLibrary::Install() {
  // The main class stands for the whole set: if it is registered, the others are taken to be as
  // well.
  if (java::FindClassDef(kAnalyticsClass)) return;
  java::ClassBuilder b{std::string(kAnalyticsClass)};
  for (const LoggedMethod& m : kReports) Add(b, m.name, m.sig);
  Add(b, "isEurope", "()Z", [](Args) { return Value(SettingInt(kIsEuropeKey, 0) != 0); });
  Add(b, "isPersonalizedAdEnable", "()Z",
      [](Args) { return Value(SettingInt(kPersonalizedAdsKey, 0) != 0); });
  Add(b, "setPersonalizedAdAgree", "(Z)V", [](Args a) {
    // Away from the main thread the value is not stored, yet the call is still logged.
    StoreSettingInt(kPersonalizedAdsKey, a[0].AsBool() ? 1 : 0);
    return Value();
  });
  Add(b, "getCID", "()Ljava/lang/String;", [](Args) { return OptionalText(kClientIdKey); });
  Add(b, "getCloudFileContent", "(Ljava/lang/String;)Ljava/lang/String;",
      [](Args a) { return OptionalText(std::string(kCloudFilePrefix) + a[0].AsString()); });
  b.Register();

  java::ClassBuilder(std::string(kStatusCollectorInterface))
      .AsInterface()
      .Abstract("onCollectStatus", "(Ljava/util/HashMap;)V")
      .Register();
  java::ClassBuilder(std::string(kAnalyticsPluginClass)).Register();
  java::ClassBuilder(std::string(kAnalyticsUtilClass))
      .Static("getCurrentLanguage", "()Ljava/lang/String;", [](Args) { return Value(SystemLanguage()); })
      .Register();
}

}  // namespace ostrel::sdk
