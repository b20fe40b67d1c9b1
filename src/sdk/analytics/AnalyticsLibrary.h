#pragma once
// The desktop analytics library, registered under the analytics library's class names. Every
// call is appended as one JSON line to "analytics.jsonl" in the data folder:
//   {"time": ms, "method": "logEvent", "args": [{"type": "int", "value": 7},
//    {"type": "android.os.Bundle", "entries": [{"key": "a", "put": "putInt", "value": 1}]}]}
// with "result" added for queries. The queries answer from the stored settings below.
#include <string_view>

namespace ostrel::sdk {

inline constexpr std::string_view kAnalyticsClass = "com.quillfin.library.QuillFinSDK";
inline constexpr std::string_view kStatusCollectorInterface =
    "com.quillfin.library.InAppStatusCollectorInterface";
inline constexpr std::string_view kAnalyticsPluginClass = "nexel.quillfin.com.nexel.NexelAnalytics";
inline constexpr std::string_view kAnalyticsUtilClass = "nexel.quillfin.com.nexel.NexelUtil";
inline constexpr std::string_view kAnalyticsLogFile = "analytics.jsonl";

// Stored settings the queries answer from (read on the main thread; defaults elsewhere).
inline constexpr std::string_view kIsEuropeKey = "sdk.analytics.is_europe";                // int, 0
inline constexpr std::string_view kPersonalizedAdsKey = "sdk.analytics.personalized_ads";  // int, 0
inline constexpr std::string_view kClientIdKey = "sdk.analytics.cid";              // text; null when absent
inline constexpr std::string_view kCloudFilePrefix = "sdk.analytics.cloud_file.";  // + file name

struct AnalyticsLibrary {
  // Main thread, after java::Runtime::Start; removed by Runtime::Shutdown. Idempotent.
  static void Install();
};

}  // namespace ostrel::sdk
