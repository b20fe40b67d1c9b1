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
int AppendLine(int fd, std::string_view text) {
  char newline = '\n';
  iovec parts[2] = {{const_cast<char*>(text.data()), text.size()}, {&newline, 1}};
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

JsonWriter& LineWriter() {
  thread_local JsonWriter writer = [] {
    JsonWriter w;
    w.Reserve(2048);  // longer than any call's line, so logging does not grow it
    return w;
  }();
  writer.Clear();
  return writer;
}

namespace {
// The main thread's writer is made at program start: a thread_local's first use registers its
// destructor under the dynamic loader's lock, which a library opened in the background (FFmpeg, at
// the first video) holds for tens of milliseconds, and no frame may wait on that.
[[maybe_unused]] const bool g_mainThreadWriterMade = (LineWriter(), true);
}  // namespace

void AppendJsonLine(std::string_view fileName, std::string_view line) {
  static std::mutex mutex;
  // The path is kept between calls and the file is appended to with plain system calls (no FILE,
  // whose buffer and record are heap blocks): a log line costs no allocation once the path and
  // the line writer have grown to their longest.
  static std::string path;
  std::lock_guard lock(mutex);
  path.assign(Files::DataDir()).append("/").append(fileName);  // within the kept capacity
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  // Said once with every other failed save: a log that cannot grow fails at every call.
  if (fd < 0) {
    Files::ReportCannotSave("cannot append to " + path + ": " + std::strerror(errno));
    return;
  }
  int error = AppendLine(fd, line);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Files::ReportCannotSave("cannot append to " + path + ": " + std::strerror(error));
}

void BeginCallLine(JsonWriter& out, std::string_view method) {
  using namespace std::chrono;
  const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  out.BeginObject().Key("time").Number(static_cast<double>(ms)).Key("method").String(method);
}

void WriteValue(JsonWriter& out, const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      out.Null();
      return;
    case Value::Kind::Boolean:
      out.Bool(value.AsBool());
      return;
    case Value::Kind::Int:
      out.Number(value.AsInt());
      return;
    case Value::Kind::Long:
      // Through a double, as the log has always written them.
      out.Number(static_cast<double>(value.AsLong()));
      return;
    case Value::Kind::Float:
      out.Number(value.AsFloat());
      return;
    case Value::Kind::Double:
      out.Number(value.AsDouble());
      return;
    case Value::Kind::String:
      out.String(value.AsStringView());
      return;
    case Value::Kind::Object:
      out.String(value.ToString());
      return;
  }
  out.Null();
}

void WriteArgument(JsonWriter& out, const java::Type& declared, const Value& value) {
  out.BeginObject().Key("type").String(declared.Name());
  const java::Object object = value.kind() == Value::Kind::Object ? value.AsObject() : java::Object();
  if (auto bundle = java::GetNativeState<java::framework::BundleState>(object)) {
    // Read in place under the bundle's lock rather than copied out.
    std::lock_guard lock(bundle->mutex);
    out.Key("entries").BeginArray();
    for (const auto& e : bundle->entries) {
      out.BeginObject().Key("key").String(e.key).Key("put").String(e.putMethod).Key("value");
      WriteValue(out, e.value);
      out.EndObject();
    }
    out.EndArray();
  } else if (auto map = java::GetNativeState<java::framework::HashMapState>(object)) {
    std::lock_guard lock(map->mutex);
    out.Key("entries").BeginArray();
    for (const auto& [k, v] : map->entries) {
      out.BeginObject().Key("key");
      WriteValue(out, k);
      out.Key("value");
      WriteValue(out, v);
      out.EndObject();
    }
    out.EndArray();
  } else {
    out.Key("value");
    WriteValue(out, value);
  }
  out.EndObject();
}

void WriteArguments(JsonWriter& out, const java::Signature& sig, java::Args args) {
  out.BeginArray();
  for (size_t i = 0; i < args.size() && i < sig.params.size(); ++i)
    WriteArgument(out, sig.params[i], args[i]);
  out.EndArray();
}

}  // namespace ostrel::sdk
