#include "sdk/common/JsonLines.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "engine/java/framework/BundleState.h"
#include "engine/java/framework/HashMapState.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel::sdk {

using java::Value;

namespace {
// Writes the line and its end in one call where it can, so a line is never split from its
// newline; 0, or the error.
int AppendLine(int fd, std::string& text) {
  char newline = '\n';
  iovec parts[2] = {{text.data(), text.size()}, {&newline, 1}};
  size_t left = text.size() + 1;
  while (left > 0) {
    const ssize_t n = ::writev(fd, parts, 2);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    left -= static_cast<size_t>(n);
    // A short write: skip what went out of the two parts.
    size_t done = static_cast<size_t>(n);
    for (iovec& part : parts) {
      const size_t used = std::min(done, part.iov_len);
      part.iov_base = static_cast<char*>(part.iov_base) + used;
      part.iov_len -= used;
      done -= used;
    }
  }
  return 0;
}
}  // namespace

void AppendJsonLine(std::string_view fileName, const Json& line) {
  static std::mutex mutex;
  // The path is kept between calls and the file is appended to with plain system calls (no FILE,
  // whose buffer and record are heap blocks): a log line costs the text of the line alone.
  static std::string path;
  std::string text = line.Dump();
  std::lock_guard lock(mutex);
  path.assign(Files::DataDir()).append("/").append(fileName);  // within the kept capacity
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  // Said once with every other failed save: a log that cannot grow fails at every call.
  if (fd < 0) {
    Files::ReportCannotSave("cannot append to " + path + ": " + std::strerror(errno));
    return;
  }
  int error = AppendLine(fd, text);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Files::ReportCannotSave("cannot append to " + path + ": " + std::strerror(error));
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
