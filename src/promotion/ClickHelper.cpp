/*
 * Turns promotion events into Android bundles and hands them, like the click-time records, to a
 * Java log class through static calls. The short LogEvent derives the type from the name and
 * forwards to the long one, which fills a table, converts it and makes the call. Both Java paths
 * share the class handle that LogClass caches. A failure in LogEvent reaches the caller, while
 * RecordClickTime only logs it.
 */
#include "promotion/ClickHelper.h"

#include "platform/App.h"

using namespace ostrel;

namespace GameCenter::Util {

java::Class ClickHelper::WyxLogUtil;
std::string ClickHelper::PackageBundle = "android.os.Bundle";

const java::Class& ClickHelper::LogClass() {
  // If Find throws, the handle stays unset and the next call looks the class up again.
  if (!WyxLogUtil) WyxLogUtil = java::Class::Find(WyxLogUtilName);
  return WyxLogUtil;
}

std::string_view ClickHelper::TypeName(ClickType type) {
  switch (type) {
    case ClickType::GameCenter:
      return "GameCenter";
    case ClickType::SqCard:
      return "SqCard";
    case ClickType::Splash:
      return "Splash";
    case ClickType::Unknown:
      break;
  }
  return "Unknown";
}

ClickHelper::ClickType ClickHelper::getClickType(std::string_view name) {
  // substr clips at the end of a shorter name, so "gc" gives Unknown instead of throwing.
  // "gc_20003" has the head "gc_2" and becomes SqCard.
  const std::string_view head = name.substr(0, 4);
  if (head == "gc_1") return ClickType::GameCenter;
  if (head == "gc_2") return ClickType::SqCard;
  if (head == "gc_3") return ClickType::Splash;
  return ClickType::Unknown;
}

void ClickHelper::LogEvent(std::string_view name, const Text& title, const Text& packageName,
                           const Text& gameLabel) {
  LogEvent(name, getClickType(name), title, packageName, gameLabel);
}

void ClickHelper::LogEvent(std::string_view name, ClickType type, const Text& title, const Text& packageName,
                           const Text& gameLabel) {
  Table table{{"name_s", std::string(name)}, {"type_s", std::string(TypeName(type))}};
  // An absent text adds no key at all; a present but empty one is still sent as "".
  if (gameLabel) table.emplace_back("game_label_s", *gameLabel);
  if (title) table.emplace_back("title_s", *title);
  if (packageName) table.emplace_back("target_pkg_name_s", *packageName);
  android::Bundle bundle = CreateAndroidBundleObject(table);
  LogClass().CallStatic("LogEvent", bundle.object());
}

android::Bundle ClickHelper::CreateAndroidBundleObject(const Table& table) {
  android::Bundle bundle;
  for (const auto& [key, value] : table) {
    // The log class reads integers as longs and decimals as doubles.
    if (auto* s = std::get_if<std::string>(&value)) {
      bundle.PutString(key, *s);
    } else if (auto* i = std::get_if<int32_t>(&value)) {
      bundle.PutLong(key, *i);
    } else if (auto* l = std::get_if<int64_t>(&value)) {
      bundle.PutLong(key, *l);
    } else if (auto* f = std::get_if<float>(&value)) {
      bundle.PutDouble(key, *f);
    } else if (auto* d = std::get_if<double>(&value)) {
      bundle.PutDouble(key, *d);
    } else if (auto* b = std::get_if<bool>(&value)) {
      bundle.PutBoolean(key, *b);
    } else {
      // Reached only by a monostate value; LogEvent puts nothing but strings in its table.
      throw java::Exception("java.lang.IllegalArgumentException", "Hashtable里只能放值类型, key=" + key);
    }
  }
  return bundle;
}

void ClickHelper::RecordClickTime(std::string_view packageName, int promoteType) {
  try {
    // LogClass is called inside the try as well, so a throwing lookup is logged like a failed
    // call.
    LogClass().CallStatic("RecordClickTime", packageName, promoteType);
  } catch (const std::exception& e) {
    Log::Dev(std::string("RecordClickTime: ") + e.what());
  }
}

}  // namespace GameCenter::Util
