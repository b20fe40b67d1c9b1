#include "analytics/WYXAnalytics.h"

#include <string>

#include "analytics/QuillfinSDK.h"
#include "platform/App.h"

using namespace ostrel;

namespace WYX {

namespace {
// The log line texts are read by the makers' log tools; they keep their historic wording.
void LogTwoInts(std::string_view name, int value1, int value2) {
  Log::Info("----------ClickRecordInt(string name, int value1,int value2, AnalyticsType type)name:" +
            std::string(name) + " value1:" + std::to_string(value1) + " value2:" + std::to_string(value2));
}
}  // namespace

void WYXAnalytics::Click(std::string_view name) {
  Log::Info("----------ClickRecordInt(string name)name:" + std::string(name));
  QuillfinSDK::LogClick(name);
}

void WYXAnalytics::ClickRecordInt(std::string_view name, int value) {
  Log::Info("----------ClickRecordInt(string name, int value, AnalyticsType type)name:" + std::string(name) +
            " value:" + std::to_string(value));
  QuillfinSDK::LogClick(name, Hashtable{{std::string(POSITION_X), value}});
}

void WYXAnalytics::ClickRecordInt(std::string_view name, int value1, int value2) {
  LogTwoInts(name, value1, value2);
  QuillfinSDK::LogClick(name,
                        Hashtable{{std::string(POSITION_X), value1}, {std::string(POSITION_Y), value2}});
}

void WYXAnalytics::ClickRecordInt(std::string_view name, int value1, int value2, int value3) {
  LogTwoInts(name, value1, value2);
  QuillfinSDK::LogClick(name, Hashtable{{std::string(POSITION_X), value1},
                                        {std::string(POSITION_Y), value2},
                                        {std::string(SELECTION_POSITION), value3}});
}

void WYXAnalytics::ClickRecordString(std::string_view name, std::string_view value) {
  Log::Info("----------ClickRecordInt(string name, int value, AnalyticsType type)name:" + std::string(name) +
            " value:" + std::string(value));
  QuillfinSDK::LogClick(name, Hashtable{{std::string(FLAG), value}});
}

void WYXAnalytics::ClickRecordString(std::string_view name, std::string_view values, int valuei) {
  Log::Info("----------ClickRecordInt(string name, string value,int valuei, AnalyticsType type)name:" +
            std::string(name) + " values:" + std::string(values) + " valuei:" + std::to_string(valuei));
  QuillfinSDK::LogClick(name, Hashtable{{std::string(FLAG), values}, {std::string(POSITION_X), valuei}});
}

}  // namespace WYX
