#include "promotion/JsonGameData.h"

#include "platform/App.h"

using namespace ostrel;

namespace GameCenter::GameCenter {

_game _game::FromJson(const Json& json) {
  _game g;
  ReadField(json, "name", g.name);
  ReadField(json, "package", g.package);
  ReadField(json, "link", g.link);
  ReadField(json, "icon", g.icon);
  ReadField(json, "image", g.image);
  ReadField(json, "desc", g.desc);
  ReadField(json, "appid", g.appid);
  ReadField(json, "_id", g._id);
  ReadField(json, "state", g.state);
  return g;
}

_data _data::FromJson(const Json& json) {
  _data d;
  ReadField(json, "_id", d._id);
  ReadField(json, "type", d.type);
  ReadField(json, "link", d.link);
  ReadField(json, "channel", d.channel);
  ReadField(json, "module", d.module);
  ReadField(json, "order", d.order);
  ReadField(json, "state", d.state);
  if (json["game"].IsObject()) d.game = _game::FromJson(json["game"]);
  return d;
}

std::optional<JsonGameData> JsonGameData::Parse(std::string_view json) {
  std::string error;
  auto tree = Json::Parse(json, &error);
  return FromTree(tree ? &*tree : nullptr, error);
}

std::optional<JsonGameData> JsonGameData::FromTree(const Json* tree, std::string_view error) {
  if (!tree || !tree->IsObject()) {
    Log::Warn("game center: unreadable recommendation reply (" +
              (tree ? std::string("not an object") : std::string(error)) + ")");
    return std::nullopt;
  }
  JsonGameData reply;
  ReadField(*tree, "traceId", reply.traceId);
  ReadField(*tree, "error_code", reply.error_code);
  ReadField(*tree, "error_message", reply.error_message);
  ReadRecords(*tree, "data", reply.data);
  return reply;
}

}  // namespace GameCenter::GameCenter
