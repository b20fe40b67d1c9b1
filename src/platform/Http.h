#pragma once
// HTTP client: form POST, GET into memory, GET into a file, GET of a picture. Requests run on a
// network thread of their own and never block a frame (receiving, inflating, writing to disk and
// parsing JSON all happen there): `Http::Poll()` takes the finished ones and completes them. The client
// registers itself with the world on its first request, so the frame loop polls it once per frame (after the
// input snapshot, before the start and per-frame handlers); tests without frames call `Http::Poll()`
// themselves. Game code keeps the request's handle and reads its state on later frames, or waits for it in a
// routine: `co_await WaitForRequest(request);`. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Routine.h"

namespace ostrel {

class Texture;
class Json;
class HttpDriver;
struct HttpTransfer;

// Fields of a form, sent url-encoded (application/x-www-form-urlencoded) in the order added.
struct HttpForm {
  std::vector<std::pair<std::string, std::string>> fields;
  HttpForm& Add(std::string name, std::string value) {
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  std::string Encode() const;
};

struct HttpOptions {
  // Whole transfer: every transfer ends by then (0 or less takes this default).
  double timeoutSeconds = 600;
  double connectTimeoutSeconds = 30;  // 0 = libcurl's default
  std::vector<std::pair<std::string, std::string>> headers;
  // A reply larger than this once decoded, in memory or into a file, fails the request instead of
  // exhausting memory or disk. Replies held in memory also share one budget across all requests
  // in progress; one that would overdraw it fails the same way. An error reply (400 and above) is
  // kept up to 64 KiB, and its transfer ends there.
  uint64_t maxBodyBytes = 64ull << 20;
  // Parse a successful reply as JSON on the network thread: read it with `json()`.
  bool parseJson = false;
  // With `parseJson`: reads the parsed reply into the caller's own value, also on the network
  // thread, so no frame walks or frees a big document; read it with `jsonValue<T>()` (`json()`
  // stays null). It must touch nothing but its argument and what it returns.
  std::function<std::shared_ptr<void>(const Json&)> readJson;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  enum class State {
    InProgress,
    Success,       // a 1xx-3xx final status, body complete (and the file in place)
    NetworkError,  // no usable reply: refused, unreachable, timed out, cut off, or not storable
    HttpError,     // the server replied with status 400 or above
    Cancelled,
  };

  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return url_; }
  State state() const { return state_; }
  bool Done() const { return state_ != State::InProgress; }
  bool Succeeded() const { return state_ == State::Success; }
  // A cancelled request counts as a network error: it has no reply.
  bool IsNetworkError() const { return state_ == State::NetworkError || state_ == State::Cancelled; }
  bool IsHttpError() const { return state_ == State::HttpError; }
  // The HTTP status of the reply; 0 until its headers arrived (and for network errors).
  long status() const { return status_; }
  // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found" or
  // "Couldn't connect to server: Failed to connect to 127.0.0.1 port 9: Connection refused".
  const std::string& error() const { return error_; }
  // The reply body. For a download into a file, only an error reply's body is kept here.
  const std::string& body() const { return body_; }
  // Target of a download into a file; empty otherwise.
  const std::string& filePath() const { return filePath_; }
  uint64_t bytesReceived() const { return bytesReceived_; }
  // 0..1 once the length is known; 1 when done.
  double progress() const;
  // A reply header by case-insensitive name; empty when absent.
  std::string responseHeader(std::string_view name) const;

  // Stops the transfer. A download into a file leaves the target untouched and its partial data
  // removed. Completion handlers still run, at the next Poll.
  void Cancel();

  // With `HttpOptions::parseJson`: the parsed reply once the request succeeded; null otherwise or
  // when the body is not JSON (then `jsonError()` says why). Shared, so keeping it is cheap.
  std::shared_ptr<const Json> json() const { return json_; }
  const std::string& jsonError() const { return jsonError_; }
  // What `HttpOptions::readJson` made of the reply; null when it did not run. `T` is its type.
  template <class T>
  std::shared_ptr<T> jsonValue() const {
    return std::static_pointer_cast<T>(jsonValue_);
  }

  // The body decoded as a PNG picture (decoded once, after success); null when the request
  // has not succeeded or the body is not a picture.
  std::shared_ptr<Texture> texture();

  // Runs `handler` on the main thread during the Poll that completes the request, or at the next
  // Poll when it is already done.
  void OnDone(std::function<void(HttpRequest&)> handler);

 private:
  friend class HttpDriver;
  friend struct HttpTransfer;
  HttpRequest() = default;

  std::string url_;
  std::string filePath_;
  State state_ = State::InProgress;
  long status_ = 0;
  std::string error_;
  std::string body_;
  std::string statusLine_;
  std::vector<std::pair<std::string, std::string>> headers_;
  uint64_t bytesReceived_ = 0;
  int64_t expectedBytes_ = -1;
  std::vector<std::function<void(HttpRequest&)>> handlers_;
  std::shared_ptr<Texture> texture_;
  bool textureDecoded_ = false;
  std::shared_ptr<const Json> json_;
  std::string jsonError_;
  std::shared_ptr<void> jsonValue_;
  std::shared_ptr<HttpTransfer> transfer_;
};

using HttpHandle = std::shared_ptr<HttpRequest>;

struct Http {
  static HttpHandle Get(std::string url, HttpOptions options = {});
  // Written as it arrives into a temporary file beside `path`, flushed and renamed over `path` on
  // success; removed on any failure or cancel, so `path` never holds a partial download.
  static HttpHandle GetFile(std::string url, std::string path, HttpOptions options = {});
  // A GET whose body is meant as a picture: read it with `texture()` once it succeeded.
  static HttpHandle GetPicture(std::string url, HttpOptions options = {}) {
    return Get(std::move(url), std::move(options));
  }
  static HttpHandle PostForm(std::string url, const HttpForm& form, HttpOptions options = {});

  // Moves every transfer on without waiting, completes the finished ones and runs their handlers.
  // Called by the frame loop once per frame; tests call it directly.
  static void Poll();
  static int ActiveCount();
  static void CancelAll();
  // Cancels everything and releases libcurl; requests made later start it again.
  static void Shutdown();

  // Base addresses of the game's services, so tests and developers can point them elsewhere: the
  // address set here, else the environment variable OSTREL_<NAME>_URL (name upper-cased), else
  // `fallback`.
  static void SetServiceBase(std::string_view name, std::string base);
  static void ClearServiceBases();
  static std::string ServiceBase(std::string_view name, std::string_view fallback);
};

// Awaitable for routines: resumes on the first frame at which the request is done.
// Takes the handle by reference so the co_await expression holds no owning temporary.
struct WaitForRequest : WaitUntil {
  explicit WaitForRequest(const HttpHandle& request) : WaitUntil([r = request] { return !r || r->Done(); }) {}
};

}  // namespace ostrel
