#pragma once
// Promotion clicks and impressions ("gc_" + number) for the promotion library's log class, and
// the click-time record. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Android.h"
#include "platform/Java.h"

namespace GameCenter::Util {

class ClickHelper {
 public:
  enum class ClickType : int32_t { Unknown = 0, GameCenter = 1, SqCard = 2, Splash = 3 };

  static constexpr std::string_view _10001 = "gc_10001";
  static constexpr std::string_view _10002 = "gc_10002";
  static constexpr std::string_view _10003 = "gc_10003";
  static constexpr std::string_view _10004 = "gc_10004";
  static constexpr std::string_view _1001x = "gc_1001";
  static constexpr std::string_view _20001 = "gc_20001";
  static constexpr std::string_view _20002 = "gc_20002";
  static constexpr std::string_view _20003 = "gc_20003";
  static constexpr std::string_view _20004 = "gc_20004";
  static constexpr std::string_view _20005 = "gc_20005";
  static constexpr std::string_view _20006 = "gc_20006";
  static constexpr std::string_view _30001 = "gc_30001";
  static constexpr std::string_view _30002 = "gc_30002";
  static constexpr std::string_view _30003 = "gc_30003";
  static constexpr std::string_view _30004 = "gc_30004";
  static constexpr std::string_view XGAME_PROMOTE_NAME_STRING = "name_s";
  static constexpr std::string_view XGAME_PROMOTE_TYPE_STRING = "type_s";
  static constexpr std::string_view XGAME_PROMOTE_TITLE_STRING = "title_s";
  static constexpr std::string_view XGAME_PROMOTE_TARGET_PKG_NAME_STRING = "target_pkg_name_s";
  static constexpr std::string_view XGAME_PROMOTE_INSTALL_NUM_INT = "install_num_l";
  static constexpr std::string_view XGAME_PROMOTE_GAME_LABEL_STRING = "game_label_s";

  // The log class; opened on first use, since the Java side starts after static set-up.
  static ostrel::java::Class WyxLogUtil;
  static std::string PackageBundle;

  // A text argument that may be Java's null: absent entries are left out of the click.
  using Text = std::optional<std::string>;

  static void LogEvent(std::string_view name, const Text& title, const Text& packageName,
                       const Text& gameLabel);
  // Java errors reach the caller.
  static void LogEvent(std::string_view name, ClickType type, const Text& title, const Text& packageName,
                       const Text& gameLabel);
  // promoteType 1: video card, 2: splash. Errors are dropped.
  static void RecordClickTime(std::string_view packageName, int promoteType);

  static std::string_view TypeName(ClickType type);

 private:
  static constexpr std::string_view WyxLogUtilName = "org.tarnhold.recommend.cloudv5.WyxLogUtil";
  static constexpr int32_t XGAME_PROMOTE = 84039029;

  using Value = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;
  using Table = std::vector<std::pair<std::string, Value>>;

  static ClickType getClickType(std::string_view name);
  static ostrel::android::Bundle CreateAndroidBundleObject(const Table& table);
  static const ostrel::java::Class& LogClass();
};

}  // namespace GameCenter::Util
