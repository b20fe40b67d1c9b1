#pragma once
// The desktop promotion library, registered under the promotion library's class names. Its
// answers come from PromotionRules; "WyxLogUtil.LogEvent" and "RecordClickTime" are appended as
// JSON lines to "promotion.jsonl" in the data folder. The card service calls the game's listener
// from its worker thread once it is set, and again whenever the card's videos change (the rules
// file is checked every two game seconds).
#include <memory>
#include <string_view>

#include "sdk/promotion/GameCenterPresenter.h"
#include "sdk/promotion/PromotionRules.h"

namespace ostrel::sdk {

inline constexpr std::string_view kGameCenterActivityClass = "org.tarnhold.recommend.GameCenterActivity";
inline constexpr std::string_view kSplashCloudControlClass =
    "org.tarnhold.recommend.cloudv5.SplashCloudControl";
inline constexpr std::string_view kSqcardCloudClass = "org.tarnhold.recommend.cloudv5.SqcardCloudV5";
inline constexpr std::string_view kWyxLogUtilClass = "org.tarnhold.recommend.cloudv5.WyxLogUtil";
inline constexpr std::string_view kSqcardCloudInterface = "org.tarnhold.recommend.inter.SqcardCloudInter";
inline constexpr std::string_view kPromotionLogFile = "promotion.jsonl";

struct PromotionLibrary {
  // Main thread, after java::Runtime::Start; removed by Runtime::Shutdown. Idempotent.
  static void Install();
  // Main thread: reads the rules again now (and tells the listener when they changed).
  static void Reload();
  // Any thread: the rules in force.
  static PromotionRules Rules();
  // Main thread. The window's game-center screen; null returns to the headless one.
  static void SetGameCenterPresenter(std::shared_ptr<GameCenterPresenter> presenter);
  static GameCenterPresenter* GameCenter();
  // Main thread: what a tap on a game-center row does; opens its link (web links only).
  static void OpenGame(const PromotedGame& game);
};

}  // namespace ostrel::sdk
