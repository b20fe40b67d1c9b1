#include "analytics/ClickManager.h"

#include <string>

#include "analytics/QuillfinSDK.h"
#include "platform/App.h"

void ClickManager::Click(std::string_view clickName) {
  QuillfinSDK::LogClick(clickName, {});
}

void ClickManager::ClickRecordInt(std::string_view clickName, int value01) {
  QuillfinSDK::LogClick(clickName, {value01});
}

void ClickManager::ClickRecordInt(std::string_view clickName, int value01, int value02) {
  QuillfinSDK::LogClick(clickName, {value01, value02});
}

// Until the analytics bridge carries text values, the debug line is the record.
void ClickManager::ClickRecordString(std::string_view clickName, const std::string& value01) {
  ostrel::Log::Info("----------ClickRecordInt(string name, int value, AnalyticsType type)name:" + std::string(clickName) +
                    " value:" + value01);
}

void ClickManager::ClickRecordString(std::string_view clickName, const std::string& value01, int value02) {
  ostrel::Log::Info("----------ClickRecordInt(string name, string value,int valuei, AnalyticsType type)name:" +
                    std::string(clickName) + " values:" + value01 + " valuei:" + std::to_string(value02));
}
