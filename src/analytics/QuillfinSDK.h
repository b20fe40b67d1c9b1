/*
 * Offers the game's reports as static calls, so callers need no object: setup and consent, plain
 * events, accounts and payments, quests and advertisements. The state behind them is the bridge
 * returned by mCore and the inited flag. Clicks arrive from WYXAnalytics, which writes its log
 * line first and then passes the name on, with a Hashtable when the click carries values. Several
 * reports have a short and a long form, picked by the arguments given.
 */
#pragma once
// The game's analytics facade: every report goes through here to the analytics library's bridge.
// The bridge exists from the first call on; Init also initialises the ad layer, once. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/ADVType.h"
#include "analytics/Gender.h"
#include "analytics/Hashtable.h"
#include "analytics/QuestType.h"
#include "analytics/QuillfinEventKeys.h"
#include "analytics/QuillfinInAppSDKCore.h"

class QuillfinSDK : public QuillfinEventKeys {
 public:
  // QuillfinSDKConstant spells out the same three numbers and neither class refers to the other,
  // so a change here has to be made there too.
  static constexpr int GENDER_MALE = 1;
  static constexpr int GENDER_FEMALE = 2;
  static constexpr int GENDER_OTHER = 0;

  static void Init();
  // The function returns nothing: it writes its values as text into the string dictionary it
  // receives by reference.
  static void SetStatusCollector(StatusCollectorImpl::StatusCollectFunc statusCollectFunc);
  // The library's text for a cloud file, absent when it has none.
  static std::optional<std::string> GetCloudFileContent(std::string_view fileName);

  static void LogByBranch(std::string_view eventName);
  static void LogByBranch(std::string_view eventName, const QuillfinInAppSDKCore::StringDictionary& dic);
  static void LogByFlurry(std::string_view eventName);
  static void LogByFlurry(std::string_view eventName, const QuillfinInAppSDKCore::StringDictionary& dic);
  static void LogEvent(int eventName, const Hashtable& hashTableObj);
  static void LogClick(std::string_view name);
  static void LogClick(std::string_view name, const Hashtable& eventParams);
  static void ShareText(std::string_view dialogTitle, std::string_view title, std::string_view content);

  static void SetPersonalizedAdAgree(bool consent);
  static bool IsPersonalizedAdAgree();
  static bool IsEurope();

  static void LogMainPageShow();
  static void LogRegister(std::string_view accountId, std::string_view accountType, int age, Gender gender);
  static void LogLogin();
  static void LogLogin(std::string_view accountId, std::string_view accountLevel);
  // The three leading texts share one type and the numbers convert into one another, so swapped
  // arguments still compile. Only realCoinNum can carry a fraction; the other two amounts are
  // whole numbers.
  static void LogPaySuccess(std::string_view transactionId, std::string_view paymentType,
                            std::string_view currencyType, double realCoinNum, int64_t virtualCoinNum,
                            std::string_view iapName, int64_t iapNum);
  static void LogBuy(std::string_view itemName);
  static void LogBuy(std::string_view itemName, int64_t itemNum, double itemTotalPrice);
  static void LogSell(std::string_view itemName, int64_t itemNum, double itemTotalPrice);

  static void LogQuestBegin(int questIndex);
  // questId and questName are neighbours of one type, as are progress and times, so check their
  // order at each call. The completed and failed forms take the same list.
  static void LogQuestBegin(int questIndex, QuestType questType, std::string_view questId,
                            std::string_view questName, int progress, int times);
  static void LogQuestCompleted(int questIndex);
  static void LogQuestCompleted(int questIndex, QuestType questType, std::string_view questId,
                                std::string_view questName, int progress, int times);
  static void LogQuestFailed(int questIndex);
  static void LogQuestFailed(int questIndex, QuestType questType, std::string_view questId,
                             std::string_view questName, int progress, int times);

  static void LogSubscribe(std::string_view subscriptionId, std::string_view paymentType,
                           std::string_view currencyType, double realCoinNum);
  static void LogCustomEvent(std::string_view name, std::string_view customParamsJson);

  static void LogAdvReady(std::string_view trigger, ADVType advType, bool isReady);
  static void LogAdvOpen(std::string_view trigger, ADVType advType);
  static void LogAdvClose(std::string_view trigger, ADVType advType);
  static void LogAdvContentShow(std::string_view trigger, ADVType advType);
  static void LogAdvContentClick(std::string_view trigger, ADVType advType);
  // Unlike the other advertisement reports, this one takes no ADVType, only the trigger.
  static void LogAdvRewarded(std::string_view trigger);

  // The one bridge of the process, made on first use.
  static QuillfinInAppSDKCore& mCore();

  // Set by the first Init and never cleared by the game; tests clear it to start afresh.
  static bool inited;
};
