// HTTP in the browser: each request is a fetch (redirects followed, bodies decoded by the
// browser), read as a stream so the size caps cut it off early; the frame's Poll copies a finished
// reply into the request. Downloads into a file are held until complete and then written with the
// atomic write, so a file never holds part of a download. Not here: connect timeouts of their own
// (the browser has none to set; the whole-transfer deadline holds) and a User-Agent of our own
// (the browser sends its own).
// The desktop build's source glob takes this folder too; only the web build compiles it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <functional>
#include <memory>

#include "engine/net/HttpDriver.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace ostrel {

// One fetch in progress, known to the page by `id`.
struct HttpTransfer {
  int id = 0;
  uint64_t maxBodyBytes = 0;
  bool parseJson = false;
  std::function<std::shared_ptr<void>(const Json&)> readJson;

  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  // Aborts the fetch when it still runs and lets the page drop what it holds of it.
  ~HttpTransfer();

  // Moves the finished fetch's result into `request`: status, headers, body (or the file put
  // in place), the parsed reply.
  void Deliver(HttpRequest& request);
};

struct HttpDriver::Backend {
  int nextId = 1;
};

namespace {

// Error replies are kept up to this much, and bodies of every request in progress together.
constexpr double kMaxErrorBody = 64 * 1024;
constexpr double kMaxBytesInFlight = 256.0 * 1024 * 1024;

// Page side: the fetches by id, in Module.ostrelNet.
// clang-format off
EM_JS(void, ostrel_fetch_start, (int id, const char* url, int post, const char* body, int bodyLength,
                                 const char* headers, double timeoutMs, double maxBody,
                                 double maxErrorBody, double maxInFlight), {
  var net = Module["ostrelNet"] || (Module["ostrelNet"] = {requests: {}, inFlight: 0});
  var r = {done: false, released: false, status: 0, statusLine: "", headers: "", chunks: [],
           size: 0, received: 0, expected: -1, charged: 0, error: "", reason: "",
           controller: new AbortController()};
  net.requests[id] = r;
  var init = {method: post ? "POST" : "GET", signal: r.controller.signal, redirect: "follow",
              credentials: "omit", cache: "no-store"};
  var h = new Headers();
  UTF8ToString(headers).split("\n").forEach(function(line) {
    var colon = line.indexOf(":");
    if (colon <= 0) return;
    try { h.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); } catch (e) {}
  });
  if (post) {
    init.body = HEAPU8.slice(body, body + bodyLength);
    if (!h.has("Content-Type")) h.set("Content-Type", "application/x-www-form-urlencoded");
  }
  init.headers = h;
  var finish = function(error) {
    if (r.done) return;
    clearTimeout(r.timer);
    r.done = true;
    r.error = error;
  };
  var stop = function(reason) {
    r.reason = reason;
    r.controller.abort();
  };
  r.timer = setTimeout(function() { stop("Timeout was reached"); }, timeoutMs);
  var keep = function(chunk) {
    r.chunks.push(chunk);
    r.size += chunk.length;
  };
  fetch(UTF8ToString(url), init).then(function(response) {
    r.status = response.status;
    r.statusLine = "HTTP " + response.status + (response.statusText ? " " + response.statusText : "");
    var lines = [];
    response.headers.forEach(function(value, name) { lines.push(name + ": " + value); });
    r.headers = lines.join("\n");
    var length = response.headers.get("Content-Length");
    if (length !== null && /^[0-9]+$/.test(length)) r.expected = Number(length);
    if (!response.body) return finish("");
    var reader = response.body.getReader();
    var pump = function() {
      return reader.read().then(function(step) {
        if (r.released) return;
        if (step.done) return finish("");
        var chunk = step.value;
        r.received += chunk.length;
        if (r.status >= 400) {
          var room = Math.max(0, maxErrorBody - r.size);
          keep(chunk.subarray(0, Math.min(room, chunk.length)));
          if (chunk.length > room) {
            reader.cancel();
            return finish("");
          }
          return pump();
        }
        if (r.received > maxBody) {
          stop("reply larger than " + maxBody + " bytes");
          return;
        }
        if (net.inFlight + chunk.length > maxInFlight) {
          stop("replies in progress hold more than " + maxInFlight + " bytes");
          return;
        }
        net.inFlight += chunk.length;
        r.charged += chunk.length;
        keep(chunk);
        return pump();
      });
    };
    return pump();
  }).catch(function(e) {
    finish(r.reason || ("Couldn" + String.fromCharCode(39) + "t connect to server: " +
                        (e && e.message ? e.message : String(e))));
  });
});

EM_JS(int, ostrel_fetch_done, (int id), {
  return Module["ostrelNet"].requests[id].done ? 1 : 0;
});

// 0 bytes received, 1 bytes expected (-1 unknown), 2 status, 3 bytes of the kept body.
EM_JS(double, ostrel_fetch_number, (int id, int which), {
  var r = Module["ostrelNet"].requests[id];
  return [r.received, r.expected, r.status, r.size][which];
});

// 0 status line, 1 headers (one "name: value" a line), 2 error (empty when the reply came whole).
EM_JS(int, ostrel_fetch_text_length, (int id, int which), {
  var r = Module["ostrelNet"].requests[id];
  return lengthBytesUTF8([r.statusLine, r.headers, r.error][which]);
});

EM_JS(void, ostrel_fetch_copy_text, (int id, int which, char* out, int size), {
  var r = Module["ostrelNet"].requests[id];
  stringToUTF8([r.statusLine, r.headers, r.error][which], out, size);
});

EM_JS(void, ostrel_fetch_copy_body, (int id, char* out), {
  var r = Module["ostrelNet"].requests[id];
  var at = out;
  r.chunks.forEach(function(chunk) {
    HEAPU8.set(chunk, at);
    at += chunk.length;
  });
  r.chunks = [];
});

EM_JS(void, ostrel_fetch_release, (int id), {
  var net = Module["ostrelNet"];
  var r = net && net.requests[id];
  if (!r) return;
  r.released = true;
  if (!r.done) {
    r.reason = "Request aborted";
    r.controller.abort();
  }
  clearTimeout(r.timer);
  net.inFlight -= r.charged;
  delete net.requests[id];
});
// clang-format on

std::string FetchText(int id, int which) {
  std::string out(static_cast<size_t>(ostrel_fetch_text_length(id, which)) + 1, '\0');
  ostrel_fetch_copy_text(id, which, out.data(), static_cast<int>(out.size()));
  out.pop_back();
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseHeaders(const std::string& lines) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    if (const size_t colon = line.find(": "); colon != std::string::npos)
      out.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    start = end + 1;
  }
  return out;
}

}  // namespace

HttpTransfer::~HttpTransfer() {
  ostrel_fetch_release(id);
}

void HttpTransfer::Deliver(HttpRequest& r) {
  r.status_ = static_cast<long>(ostrel_fetch_number(id, 2));
  r.statusLine_ = FetchText(id, 0);
  r.headers_ = ParseHeaders(FetchText(id, 1));
  r.bytesReceived_ = static_cast<uint64_t>(ostrel_fetch_number(id, 0));
  r.expectedBytes_ = static_cast<int64_t>(ostrel_fetch_number(id, 1));
  const std::string error = FetchText(id, 2);
  r.body_.assign(static_cast<size_t>(ostrel_fetch_number(id, 3)), '\0');
  ostrel_fetch_copy_body(id, r.body_.data());
  ostrel_fetch_release(id);
  if (!error.empty()) {
    r.state_ = HttpRequest::State::NetworkError;
    r.error_ = error;
    r.body_.clear();
    return;
  }
  if (r.status_ >= 400) {
    r.state_ = HttpRequest::State::HttpError;
    r.error_ = r.statusLine_;
    return;
  }
  if (!r.filePath_.empty()) {
    const bool stored = Files::WriteAtomic(r.filePath_, r.body_);
    r.body_.clear();
    if (!stored) {
      r.state_ = HttpRequest::State::NetworkError;
      r.error_ = "cannot store the download at '" + r.filePath_ + "'";
      return;
    }
  } else if (parseJson) {
    std::string jsonError;
    std::optional<Json> json = Json::Parse(r.body_, &jsonError);
    if (json && readJson) {
      r.jsonValue_ = readJson(*json);
    } else if (json) {
      r.json_ = std::make_shared<const Json>(std::move(*json));
    }
    r.jsonError_ = std::move(jsonError);
  }
  r.state_ = HttpRequest::State::Success;
}

HttpDriver::HttpDriver() : backend_(std::make_unique<Backend>()) {}

HttpDriver::~HttpDriver() {
  Forget();
}

bool HttpDriver::StartTransfer(HttpRequest& r, const std::string* postBody, const HttpOptions& options,
                               std::string*) {
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->id = backend_->nextId++;
  transfer->maxBodyBytes = options.maxBodyBytes;
  transfer->parseJson = options.parseJson;
  transfer->readJson = options.readJson;
  std::string headers;
  for (const auto& [name, value] : options.headers) headers += name + ": " + value + "\n";
  const double deadline = options.timeoutSeconds > 0 ? options.timeoutSeconds : HttpOptions{}.timeoutSeconds;
  ostrel_fetch_start(transfer->id, r.url_.c_str(), postBody ? 1 : 0, postBody ? postBody->data() : nullptr,
                     postBody ? static_cast<int>(postBody->size()) : 0, headers.c_str(), deadline * 1000,
                     static_cast<double>(options.maxBodyBytes), kMaxErrorBody, kMaxBytesInFlight);
  r.transfer_ = std::move(transfer);
  return true;
}

// The page moves the fetches on between frames; each is asked in turn.
void HttpDriver::CollectFinished() {}

bool HttpDriver::FinishTransfer(HttpRequest& r) {
  const int id = r.transfer_->id;
  if (!ostrel_fetch_done(id)) {
    r.bytesReceived_ = static_cast<uint64_t>(ostrel_fetch_number(id, 0));
    r.expectedBytes_ = static_cast<int64_t>(ostrel_fetch_number(id, 1));
    return false;
  }
  r.transfer_->Deliver(r);
  return true;
}

// Letting go of the transfer aborts the fetch.
void HttpDriver::Withdraw(HttpRequest&) {}

void HttpDriver::StopTransfers() {}

}  // namespace ostrel

#endif  // __EMSCRIPTEN__
