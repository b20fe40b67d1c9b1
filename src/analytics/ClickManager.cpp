#include "analytics/ClickManager.h"

#include <string>

#include "analytics/QuillfinSDK.h"

void ClickManager::Click(std::string_view clickName) {
  QuillfinSDK::LogClick(clickName, {});
}

void ClickManager::ClickRecordInt(std::string_view clickName, int value01) {
  QuillfinSDK::LogClick(clickName, {value01});
}

void ClickManager::ClickRecordInt(std::string_view clickName, int value01, int value02) {
  QuillfinSDK::LogClick(clickName, {value01, value02});
}
