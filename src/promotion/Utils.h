#pragma once
// Small helpers of the promotion module: file MD5, tagged development logging, and reading a
// top-level JSON array into records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/App.h"
#include "platform/Json.h"

namespace GameCenter::Util {

class Utils {
 public:
  static constexpr std::string_view TAG = "GameCenter";

  template <class T>
  struct JsonWrapper {
    std::vector<T> data;
  };

  // Development builds only.
  static void Log(std::string_view msg, std::string_view tag = TAG);
  static void LogError(std::string_view msg, std::string_view tag = TAG);
  // 32 lowercase hexadecimal digits; "" when the file cannot be read (so it never matches). Worked
  // out once per version of the file.
  static std::string CalculateMD5Hash(std::string_view filePath);

  // `json` is an array of records that `T::FromJson(const Json&)` reads by field name. A reply
  // that is not an array logs a warning and gives no records.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    return TryFromJson<T>(json).value_or(std::vector<T>{});
  }
  // The same, but absent when `json` is not an array, so a caller can tell it from an empty one.
  template <class T>
  static std::optional<std::vector<T>> TryFromJson(std::string_view json) {
    auto list = ParseArray(json);
    if (!list) return std::nullopt;
    JsonWrapper<T> wrapper;
    for (const ostrel::Json& item : list->elements()) wrapper.data.push_back(T::FromJson(item));
    return wrapper.data;
  }

 private:
  static std::optional<ostrel::Json> ParseArray(std::string_view json);
};

}  // namespace GameCenter::Util
