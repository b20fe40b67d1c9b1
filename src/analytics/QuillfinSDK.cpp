/*
 * Offers the analytics operations as static functions, so game code needs no bridge object of its
 * own. Each logging or query function passes its arguments unchanged to the single
 * QuillfinInAppSDKCore behind mCore, which does the tracing, checking and Java call. Init is the
 * exception: it runs its work once and also starts the ad manager. The shared state is the inited
 * flag and that one core object.
 */
#include "analytics/QuillfinSDK.h"

#include <utility>

#include "ads/HaldenADManager.h"

// Guards Init alone. The forwarding functions don't look at it, and since mCore makes the core on
// demand, they reach the bridge even before Init.
bool QuillfinSDK::inited = false;

// The core is made on the first call, whichever function that comes from. It is held by a pointer
// that is never deleted, so its destructor doesn't run at exit; a plain static object would be
// destroyed then.
QuillfinInAppSDKCore& QuillfinSDK::mCore() {
  // Lives until the process ends: the library may still hold its status proxy.
  static QuillfinInAppSDKCore* core = new QuillfinInAppSDKCore();
  return *core;
}

void QuillfinSDK::Init() {
  if (inited) return;
  // Set before the work starts, so a call to Init from within either initialisation returns at
  // once. It also means that a later Init doesn't repeat the work if one of them throws.
  inited = true;
  mCore().Init();
  // Runs after the core has been made and initialised, so keep this order if ad start-up is to
  // find the bridge in place.
  Halden::Library::HaldenADManager::Init();
}

void QuillfinSDK::SetStatusCollector(StatusCollectorImpl::StatusCollectFunc statusCollectFunc) {
  // Moved along to spare a copy of the callable; statusCollectFunc must not be used after this.
  mCore().SetStatusCollector(std::move(statusCollectFunc));
}

// An empty optional means that no content came back, for whatever reason; test it before use.
std::optional<std::string> QuillfinSDK::GetCloudFileContent(std::string_view fileName) {
  return mCore().GetCloudFileContent(fileName);
}

void QuillfinSDK::LogByBranch(std::string_view eventName) {
  mCore().LogByBranch(eventName);
}

// The dictionary is only read during the call, to fill a new Bundle, so the caller keeps
// ownership.
void QuillfinSDK::LogByBranch(std::string_view eventName, const QuillfinInAppSDKCore::StringDictionary& dic) {
  mCore().LogByBranch(eventName, dic);
}

void QuillfinSDK::LogByFlurry(std::string_view eventName) {
  mCore().LogByFlurry(eventName);
}

void QuillfinSDK::LogByFlurry(std::string_view eventName, const QuillfinInAppSDKCore::StringDictionary& dic) {
  mCore().LogByFlurry(eventName, dic);
}

// Can throw std::invalid_argument for a null or object value in the table, even without the
// library. Java errors, in contrast, are logged and don't reach the caller.
void QuillfinSDK::LogEvent(int eventName, const Hashtable& hashTableObj) {
  mCore().LogEvent(eventName, hashTableObj);
}

void QuillfinSDK::LogClick(std::string_view name) {
  mCore().LogClick(name);
}

// Has the same rule for table values as LogEvent.
void QuillfinSDK::LogClick(std::string_view name, const Hashtable& eventParams) {
  mCore().LogClick(name, eventParams);
}

void QuillfinSDK::ShareText(std::string_view dialogTitle, std::string_view title, std::string_view content) {
  mCore().ShareText(dialogTitle, title, content);
}

void QuillfinSDK::SetPersonalizedAdAgree(bool consent) {
  mCore().SetPersonalizedAdAgree(consent);
}

// False may mean a refusal or that no answer could be had.
bool QuillfinSDK::IsPersonalizedAdAgree() {
  return mCore().IsPersonalizedAdAgree();
}

bool QuillfinSDK::IsEurope() {
  return mCore().IsEurope();
}

void QuillfinSDK::LogMainPageShow() {
  mCore().LogMainPageShow();
}

void QuillfinSDK::LogRegister(std::string_view accountId, std::string_view accountType, int age,
                              Gender gender) {
  mCore().LogRegister(accountId, accountType, age, gender);
}

void QuillfinSDK::LogLogin() {
  mCore().LogLogin();
}

// Calls the Java overload with account details; the version without arguments doesn't send empty
// texts in their place.
void QuillfinSDK::LogLogin(std::string_view accountId, std::string_view accountLevel) {
  mCore().LogLogin(accountId, accountLevel);
}

void QuillfinSDK::LogPaySuccess(std::string_view transactionId, std::string_view paymentType,
                                std::string_view currencyType, double realCoinNum, int64_t virtualCoinNum,
                                std::string_view iapName, int64_t iapNum) {
  mCore().LogPaySuccess(transactionId, paymentType, currencyType, realCoinNum, virtualCoinNum, iapName,
                        iapNum);
}

void QuillfinSDK::LogBuy(std::string_view itemName) {
  mCore().LogBuy(itemName);
}

// The price is passed as the total for all items and isn't multiplied by itemNum anywhere on the
// way.
void QuillfinSDK::LogBuy(std::string_view itemName, int64_t itemNum, double itemTotalPrice) {
  mCore().LogBuy(itemName, itemNum, itemTotalPrice);
}

void QuillfinSDK::LogSell(std::string_view itemName, int64_t itemNum, double itemTotalPrice) {
  mCore().LogSell(itemName, itemNum, itemTotalPrice);
}

void QuillfinSDK::LogQuestBegin(int questIndex) {
  mCore().LogQuestBegin(questIndex);
}

// The index alone selects the short Java call; this form adds the type as text, so MAIN arrives as
// "main".
void QuillfinSDK::LogQuestBegin(int questIndex, QuestType questType, std::string_view questId,
                                std::string_view questName, int progress, int times) {
  mCore().LogQuestBegin(questIndex, questType, questId, questName, progress, times);
}

void QuillfinSDK::LogQuestCompleted(int questIndex) {
  mCore().LogQuestCompleted(questIndex);
}

void QuillfinSDK::LogQuestCompleted(int questIndex, QuestType questType, std::string_view questId,
                                    std::string_view questName, int progress, int times) {
  mCore().LogQuestCompleted(questIndex, questType, questId, questName, progress, times);
}

void QuillfinSDK::LogQuestFailed(int questIndex) {
  mCore().LogQuestFailed(questIndex);
}

void QuillfinSDK::LogQuestFailed(int questIndex, QuestType questType, std::string_view questId,
                                 std::string_view questName, int progress, int times) {
  mCore().LogQuestFailed(questIndex, questType, questId, questName, progress, times);
}

void QuillfinSDK::LogSubscribe(std::string_view subscriptionId, std::string_view paymentType,
                               std::string_view currencyType, double realCoinNum) {
  mCore().LogSubscribe(subscriptionId, paymentType, currencyType, realCoinNum);
}

void QuillfinSDK::LogCustomEvent(std::string_view name, std::string_view customParamsJson) {
  mCore().LogCustomEvent(name, customParamsJson);
}

// The core turns isReady into 1 or 0 for Java.
void QuillfinSDK::LogAdvReady(std::string_view trigger, ADVType advType, bool isReady) {
  mCore().LogAdvReady(trigger, advType, isReady);
}

void QuillfinSDK::LogAdvOpen(std::string_view trigger, ADVType advType) {
  mCore().LogAdvOpen(trigger, advType);
}

void QuillfinSDK::LogAdvClose(std::string_view trigger, ADVType advType) {
  mCore().LogAdvClose(trigger, advType);
}

void QuillfinSDK::LogAdvContentShow(std::string_view trigger, ADVType advType) {
  mCore().LogAdvContentShow(trigger, advType);
}

void QuillfinSDK::LogAdvContentClick(std::string_view trigger, ADVType advType) {
  mCore().LogAdvContentClick(trigger, advType);
}

// Takes no ADVType, so the trigger is all that is sent.
void QuillfinSDK::LogAdvRewarded(std::string_view trigger) {
  mCore().LogAdvRewarded(trigger);
}
