#pragma once
// The bridge object of the analytics library: each operation is one static call on the library's
// Java class, with the argument types the library declares, and a debug line in development
// builds. Main thread.
//
// Without the library (no Java runtime, as in tests of other parts) the calls are dropped. An
// error thrown by the library is logged and the call answers its default: an analytics failure
// must not end the game.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/ADVType.h"
#include "analytics/Gender.h"
#include "analytics/Hashtable.h"
#include "analytics/QuestType.h"
#include "analytics/StatusCollectorImpl.h"
#include "platform/Android.h"
#include "platform/Java.h"

class QuillfinInAppSDKCore {
 public:
  using StringDictionary = std::map<std::string, std::string>;

  static constexpr std::string_view LOG_TAG = "QuillfinSDK";
  static constexpr std::string_view QUEST_TYPE_NEW = "new";
  static constexpr std::string_view QUEST_TYPE_MAIN = "main";
  static constexpr std::string_view QUEST_TYPE_SUB = "sub";
  static constexpr std::string_view ADV_TYPE_REWARD = "reward";
  static constexpr std::string_view ADV_TYPE_INTERSTITIAL = "interstitial";
  static constexpr std::string_view ADV_TYPE_BANNER = "banner";
  static constexpr std::string_view ADV_TYPE_NATIVE = "native";
  static constexpr std::string_view SdkClassName = "com.quillfin.library.QuillFinSDK";
  static constexpr std::string_view PackageBundle = "android.os.Bundle";

  QuillfinInAppSDKCore();
  QuillfinInAppSDKCore(const QuillfinInAppSDKCore&) = delete;
  QuillfinInAppSDKCore& operator=(const QuillfinInAppSDKCore&) = delete;

  void Init();
  void SetStatusCollector(StatusCollectorImpl::StatusCollectFunc statusCollectFunc);
  std::optional<std::string> GetCloudFileContent(std::string_view fileName);

  void LogByBranch(std::string_view eventName);
  void LogByBranch(std::string_view eventName, const StringDictionary& dic);
  void LogByFlurry(std::string_view eventName);
  void LogByFlurry(std::string_view eventName, const StringDictionary& dic);
  void LogEvent(int eventName, const Hashtable& hashTableObj);
  void LogClick(std::string_view name);
  void LogClick(std::string_view name, const Hashtable& eventParams);
  void ShareText(std::string_view dialogTitle, std::string_view title, std::string_view content);

  void SetPersonalizedAdAgree(bool consent);
  bool IsPersonalizedAdAgree();
  bool IsEurope();

  void LogMainPageShow();
  void LogRegister(std::string_view accountId, std::string_view accountType, int age, Gender gender);
  void LogLogin();
  void LogLogin(std::string_view accountId, std::string_view accountLevel);
  void LogPaySuccess(std::string_view transactionId, std::string_view paymentType,
                     std::string_view currencyType, double realCoinNum, int64_t virtualCoinNum,
                     std::string_view iapName, int64_t iapNum);
  void LogBuy(std::string_view itemName);
  void LogBuy(std::string_view itemName, int64_t itemNum, double itemTotalPrice);
  void LogSell(std::string_view itemName, int64_t itemNum, double itemTotalPrice);

  void LogQuestBegin(int questIndex);
  void LogQuestBegin(int questIndex, QuestType questType, std::string_view questId,
                     std::string_view questName, int progress, int times);
  void LogQuestCompleted(int questIndex);
  void LogQuestCompleted(int questIndex, QuestType questType, std::string_view questId,
                         std::string_view questName, int progress, int times);
  void LogQuestFailed(int questIndex);
  void LogQuestFailed(int questIndex, QuestType questType, std::string_view questId,
                      std::string_view questName, int progress, int times);

  void LogSubscribe(std::string_view subscriptionId, std::string_view paymentType,
                    std::string_view currencyType, double realCoinNum);
  void LogCustomEvent(std::string_view name, std::string_view customParamsJson);

  void LogAdvReady(std::string_view trigger, ADVType advType, bool isReady);
  void LogAdvOpen(std::string_view trigger, ADVType advType);
  void LogAdvClose(std::string_view trigger, ADVType advType);
  void LogAdvContentShow(std::string_view trigger, ADVType advType);
  void LogAdvContentClick(std::string_view trigger, ADVType advType);
  void LogAdvRewarded(std::string_view trigger);

  // Wire forms: "" for a value outside the enumeration.
  static std::string_view QuestTypeText(QuestType questType);
  static std::string_view AdvTypeText(ADVType advType);
  static int GenderCode(Gender gender);
  // A new Bundle with the table's entries, each put with the method of its value's type. A null
  // value or one of another type throws std::invalid_argument before any Java call is made.
  static ostrel::android::Bundle ToBundle(const Hashtable& table);
  static void CheckTable(const Hashtable& table);

  StatusCollectorImpl statusCollectorImpl;

 private:
  // The library's class is there; Bundles and maps can only be made then.
  bool Available();
  ostrel::java::Value Call(const char* method, std::initializer_list<ostrel::java::Value> args);
  void QuestCall(const char* op, const char* method, int questIndex, QuestType questType,
                 std::string_view questId, std::string_view questName, int progress, int times);

  ostrel::java::Class mSdkClz;
};
