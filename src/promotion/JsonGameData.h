#pragma once
// The recommendation service's reply, read by field name; missing fields keep their defaults and
// unknown ones are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace GameCenter::GameCenter {

struct _game {
  std::string name;     // sent as the click title
  std::string package;  // Android package identifier
  std::string link;     // opened on a tap
  std::string icon;     // list icon URL
  std::string image;    // featured picture URL
  std::string desc;
  std::string appid, _id;
  int state = 0;
  static _game FromJson(const ostrel::Json& json);
};

struct _data {
  std::string _id, type, link, channel;
  int module = 0, order = 0, state = 0;
  _game game;
  static _data FromJson(const ostrel::Json& json);
};

class JsonGameData {
 public:
  // Absent (with a warning) when `json` is not a JSON object.
  static std::optional<JsonGameData> Parse(std::string_view json);
  // The same from a reply already parsed; null `tree` with the parser's `error` when it was not JSON.
  static std::optional<JsonGameData> FromTree(const ostrel::Json* tree, std::string_view error);

  std::string traceId;
  int error_code = 0;  // 0 = success
  std::string error_message;
  std::vector<_data> data;  // in display order
};

}  // namespace GameCenter::GameCenter
