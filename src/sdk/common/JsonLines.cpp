#include "sdk/common/JsonLines.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/java/framework/BundleState.h"
#include "engine/java/framework/HashMapState.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel::sdk {

using java::Value;

void AppendJsonLine(std::string_view fileName, const Json& line) {
  static std::mutex mutex;
  const std::string path = Files::DataPath(fileName);
  const std::string text = line.Dump() + "\n";
  std::lock_guard lock(mutex);
  std::FILE* f = std::fopen(path.c_str(), "a");
  // Said once with every other failed save: a log that cannot grow fails at every call.
  if (!f) {
    Files::ReportCannotSave("cannot append to " + path + ": " + std::strerror(errno));
    return;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  if (std::fclose(f) != 0 || !ok)
    Files::ReportCannotSave("cannot append to " + path + ": " + std::strerror(errno));
}

Json CallLine(std::string_view method) {
  using namespace std::chrono;
  const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  Json line = Json::MakeObject();
  line.Set("time", Json(ms));
  line.Set("method", Json(method));
  return line;
}

Json ValueJson(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return Json();
    case Value::Kind::Boolean:
      return Json(value.AsBool());
    case Value::Kind::Int:
      return Json(value.AsInt());
    case Value::Kind::Long:
      return Json(value.AsLong());
    case Value::Kind::Float:
      return Json(value.AsFloat());
    case Value::Kind::Double:
      return Json(value.AsDouble());
    case Value::Kind::String:
      return Json(value.AsString());
    case Value::Kind::Object:
      return Json(value.ToString());
  }
  return Json();
}

Json ArgumentJson(const java::Type& declared, const Value& value) {
  Json arg = Json::MakeObject();
  arg.Set("type", Json(declared.Name()));
  const java::Object object = value.kind() == Value::Kind::Object ? value.AsObject() : java::Object();
  if (auto bundle = java::GetNativeState<java::framework::BundleState>(object)) {
    Json entries = Json::MakeArray();
    for (const auto& e : bundle->Snapshot()) {
      Json entry = Json::MakeObject();
      entry.Set("key", Json(e.key));
      entry.Set("put", Json(e.putMethod));
      entry.Set("value", ValueJson(e.value));
      entries.Push(std::move(entry));
    }
    arg.Set("entries", std::move(entries));
  } else if (auto map = java::GetNativeState<java::framework::HashMapState>(object)) {
    Json entries = Json::MakeArray();
    for (const auto& [k, v] : map->Snapshot()) {
      Json entry = Json::MakeObject();
      entry.Set("key", ValueJson(k));
      entry.Set("value", ValueJson(v));
      entries.Push(std::move(entry));
    }
    arg.Set("entries", std::move(entries));
  } else {
    arg.Set("value", ValueJson(value));
  }
  return arg;
}

Json ArgumentsJson(const java::Signature& sig, java::Args args) {
  Json list = Json::MakeArray();
  for (size_t i = 0; i < args.size() && i < sig.params.size(); ++i)
    list.Push(ArgumentJson(sig.params[i], args[i]));
  return list;
}

}  // namespace ostrel::sdk
