/*
 * Defines the event names and the static calls that report them. A caller passes a name constant
 * to the call that fits its values; the implementation compares that text with a few of the
 * constants to decide on a funnel call, then hands it to the analytics layer.
 */
#pragma once
// The numbered game events: a fixed name with up to two small values. A few events also report
// the analytics library's standard funnel call (main page, rewarded-ad funnel, level begin).
// Main thread.
#include <string_view>

#include "platform/Scene.h"

// The reporting methods are static, so callers need no instance of the component.
class ClickManager : public ostrel::Component {
 public:
  // The whole text, number included, is the event name sent on, so editing it changes what is
  // reported.
  static constexpr std::string_view _1000 = "1000 Game Run";
  static constexpr std::string_view _1001 = "1001 UI Home Show";
  static constexpr std::string_view _1002 = "1002 UI Setting Show";
  static constexpr std::string_view _1003 = "1003 UI District";
  static constexpr std::string_view _1004 = "1004 UI Start";
  static constexpr std::string_view _1005 = "1005 UI Exit Show";
  static constexpr std::string_view _1006 = "1006 UI Rank Show";
  static constexpr std::string_view _1010 = "1010 Setting Empty All Data";
  static constexpr std::string_view _1011 = "1011 Setting privacy Policy";
  static constexpr std::string_view _1012 = "1012 Setting User Agreement";
  static constexpr std::string_view _1013 = "1013 Setting Vibration";
  static constexpr std::string_view _1014 = "1014 Setting Sound";
  static constexpr std::string_view _1015 = "1015 Setting Personalized Ad";
  static constexpr std::string_view _1016 = "1016 Setting Exit";
  static constexpr std::string_view _1020 = "1020 Game Start";
  static constexpr std::string_view _1021 = "1021 Game Complete";
  static constexpr std::string_view _1022 = "1022 Game Time";
  static constexpr std::string_view _1023 = "1023 Game Fail";
  static constexpr std::string_view _1024 = "1024 Game Pause";
  static constexpr std::string_view _1025 = "1025 Game Back Home";
  static constexpr std::string_view _1030 = "1030 Mission Complete";
  static constexpr std::string_view _1040 = "1040 Tower Place";
  // Through Click, these map to rewarded-ad funnel steps: 6001 ready, 6003 open and content show,
  // 6004 rewarded, 6005 close, 6006 content click. 6002 has none and is reported as an event only.
  static constexpr std::string_view _6001 = "6001 Build Revive Show";
  static constexpr std::string_view _6002 = "6002 Build Revive No Click";
  static constexpr std::string_view _6003 = "6003 Build Revive Click";
  static constexpr std::string_view _6004 = "6004 Build Revive video finish";
  static constexpr std::string_view _6005 = "6005 Build Revive video No finish";
  static constexpr std::string_view _6006 = "6006 Build Revive video content click";

  static void Click(std::string_view clickName);
  // Makes no funnel call, even for a name that has one in Click.
  static void ClickRecordString(std::string_view clickName, std::string_view value01);
  static void ClickRecordString(std::string_view clickName, std::string_view value01, int value02);
  static void ClickRecordInt(std::string_view clickName, int value01);
  // _1020 must come through this overload to report the level's begin; the one-value form sends
  // only the event.
  static void ClickRecordInt(std::string_view clickName, int value01, int value02);

  std::string_view TypeName() const override { return "ClickManager"; }
};
