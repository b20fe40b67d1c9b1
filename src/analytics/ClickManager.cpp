/*
 * Forwards numbered events to WYXAnalytics and, for a few, makes a funnel call to QuillfinSDK
 * first. Only Click and the two-integer ClickRecordInt make such calls; the other overloads pass
 * their values straight on.
 */
#include "analytics/ClickManager.h"

#include "analytics/QuillfinSDK.h"
#include "analytics/WYXAnalytics.h"

using WYX::WYXAnalytics;

void ClickManager::Click(std::string_view clickName) {
  // The funnel call goes first, so the library sees the step before the click that caused it.
  if (clickName == _1001) {
    QuillfinSDK::LogMainPageShow();
  } else if (clickName == _6001) {
    QuillfinSDK::LogAdvReady(_6001, ADVType::REWARD, true);
  } else if (clickName == _6003) {
    // One event gives two funnel steps, the open and then the content show.
    QuillfinSDK::LogAdvOpen(_6003, ADVType::REWARD);
    QuillfinSDK::LogAdvContentShow(_6003, ADVType::REWARD);
  } else if (clickName == _6004) {
    QuillfinSDK::LogAdvRewarded(_6004);
  } else if (clickName == _6005) {
    QuillfinSDK::LogAdvClose(_6005, ADVType::REWARD);
  } else if (clickName == _6006) {
    QuillfinSDK::LogAdvContentClick(_6006, ADVType::REWARD);
  }
  // Reached for every name, with or without a funnel step.
  WYXAnalytics::Click(clickName);
}

void ClickManager::ClickRecordString(std::string_view clickName, std::string_view value01) {
  WYXAnalytics::ClickRecordString(clickName, value01);
}

void ClickManager::ClickRecordString(std::string_view clickName, std::string_view value01, int value02) {
  WYXAnalytics::ClickRecordString(clickName, value01, value02);
}

void ClickManager::ClickRecordInt(std::string_view clickName, int value01) {
  WYXAnalytics::ClickRecordInt(clickName, value01);
}

void ClickManager::ClickRecordInt(std::string_view clickName, int value01, int value02) {
  // The second value is the one reported as the quest: (_1020, 1, 7) begins quest 7.
  if (clickName == _1020) QuillfinSDK::LogQuestBegin(value02);
  WYXAnalytics::ClickRecordInt(clickName, value01, value02);
}
