#include "engine/net/HttpTransfer.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace ostrel {
namespace {

// Error replies are kept in memory for the error report, up to this much; then the transfer ends.
constexpr size_t kMaxErrorBody = 64 * 1024;
// Reply bodies held in memory by all transfers together: many replies at their own cap (or one
// compressed body inflating to it) must not exhaust memory.
constexpr uint64_t kMaxBytesInFlight = 256ull << 20;
std::atomic<uint64_t> g_bytesInFlight{0};

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

long ResponseCode(CURL* easy) {
  long code = 0;
  Curl().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// A unique temporary name beside the target, so two downloads of one file never share it.
std::string TempPathFor(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part";
}

// Takes `n` more bytes out of the shared budget; false (and nothing taken) when it is spent.
bool Charge(uint64_t n) {
  uint64_t used = g_bytesInFlight.load();
  do {
    if (used + n > kMaxBytesInFlight) return false;
  } while (!g_bytesInFlight.compare_exchange_weak(used, used + n));
  return true;
}

}  // namespace

uint64_t HttpTransfer::BytesInFlight() {
  return g_bytesInFlight.load();
}

bool HttpTransfer::ErrorReply() const {
  return ResponseCode(easy) >= 400;
}

void HttpTransfer::ReleaseBudget() {
  g_bytesInFlight -= charged_;
  charged_ = 0;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  line = Trim(std::move(line));
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line: an interim reply or a redirect came before; keep only the last reply.
    t->statusLine = line;
    t->replyHeaders.clear();
    t->expectedBytes = -1;
    return n;
  }
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return n;
  std::string name = Trim(line.substr(0, colon));
  std::string value = Trim(line.substr(colon + 1));
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "content-length") {
    char* end = nullptr;
    const long long v = std::strtoll(value.c_str(), &end, 10);
    if (end != value.c_str() && v >= 0) t->expectedBytes = v;
  }
  t->replyHeaders.emplace_back(std::move(name), std::move(value));
  return n;
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
  // libcurl hands over decoded bytes, so every cap below counts what a compressed body inflates to.
  auto* t = static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  const uint64_t received = t->bytesReceived += n;
  if (t->ErrorReply()) {
    // Only the start of an error reply is worth keeping; an endless one must not run on.
    const size_t room = kMaxErrorBody > t->body.size() ? kMaxErrorBody - t->body.size() : 0;
    t->body.append(data, std::min(n, room));
    return n <= room ? n : 0;
  }
  if (received > t->maxBodyBytes) {
    t->bodyTooLarge = true;
    return 0;  // aborts the transfer
  }
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->writeFailed = true;
      return 0;
    }
    return n;
  }
  if (!Charge(n)) {
    t->tooMuchInFlight = true;
    return 0;
  }
  t->charged_ += n;
  t->body.append(data, n);
  return n;
}

HttpTransfer::~HttpTransfer() {
  ReleaseBudget();
  DiscardFile();
  if (easy) Curl().curl_easy_cleanup(easy);
  if (headers) Curl().curl_slist_free_all(headers);
}

bool HttpTransfer::Setup(const HttpOptions& options, bool post, std::string* error) {
  maxBodyBytes = options.maxBodyBytes;
  parseJson = options.parseJson;
  readJson = options.readJson;
  easy = Curl().curl_easy_init();
  if (!easy) {
    *error = "cannot create a transfer";
    return false;
  }
  if (!filePath.empty()) {
    tempPath = partPath = TempPathFor(filePath);
    file = std::fopen(tempPath.c_str(), "wb");
    if (!file) {
      *error = "cannot write '" + tempPath + "': " + std::strerror(errno);
      tempPath.clear();
      return false;
    }
  }
  Curl().curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  Curl().curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  Curl().curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  Curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // Addresses come from remote lists: never let one reach a local file or another protocol.
  Curl().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  Curl().curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ostrel/" OSTREL_VERSION);
  Curl().curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  Curl().curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  Curl().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  Curl().curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  const double deadline = options.timeoutSeconds > 0 ? options.timeoutSeconds : HttpOptions{}.timeoutSeconds;
  Curl().curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(deadline * 1000));
  if (options.connectTimeoutSeconds > 0)
    Curl().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                            static_cast<long>(options.connectTimeoutSeconds * 1000));
  for (const auto& [name, value] : options.headers)
    headers = Curl().curl_slist_append(headers, (name + ": " + value).c_str());
  if (headers) Curl().curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (post) {
    // libcurl sends POSTFIELDS as application/x-www-form-urlencoded unless told otherwise.
    Curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody.c_str());
    Curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
  }
  return true;
}

void HttpTransfer::DiscardFile() {
  if (file) {
    std::fclose(file);
    file = nullptr;
  }
  if (!tempPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(tempPath, ec);
    tempPath.clear();
  }
}

void HttpTransfer::Settle(CURLcode result) {
  code = result;
  status = ResponseCode(easy);
  const bool ok = code == CURLE_OK && status < 400;
  if (file && ok) {
    fileFlushFailed = std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0;
    fileFlushFailed = std::fclose(file) != 0 || fileFlushFailed;
    file = nullptr;
  } else if (file) {
    DiscardFile();
  }
  if (!ok || !parseJson || !filePath.empty()) return;
  json = Json::Parse(body, &jsonError);
  if (json && readJson) {
    jsonValue = readJson(*json);
    json.reset();  // freed here, not on the main thread
  }
}

void HttpTransfer::Deliver(HttpRequest& r) {
  r.status_ = status;
  r.statusLine_ = std::move(statusLine);
  r.headers_ = std::move(replyHeaders);
  r.bytesReceived_ = bytesReceived;
  r.expectedBytes_ = expectedBytes;
  r.body_ = std::move(body);
  ReleaseBudget();
  // An error status wins over the cut that ended its body.
  if (status >= 400 && (code == CURLE_OK || code == CURLE_WRITE_ERROR) && !tooMuchInFlight) {
    r.state_ = HttpRequest::State::HttpError;
    r.error_ = r.statusLine_.empty() ? "HTTP error " + std::to_string(status) : r.statusLine_;
    DiscardFile();
    return;
  }
  if (code != CURLE_OK) {
    r.state_ = HttpRequest::State::NetworkError;
    r.body_.clear();
    if (bodyTooLarge) {
      r.error_ = "reply larger than " + std::to_string(maxBodyBytes) + " bytes";
    } else if (tooMuchInFlight) {
      r.error_ = "replies in progress hold more than " + std::to_string(kMaxBytesInFlight) + " bytes";
    } else if (writeFailed) {
      r.error_ = "cannot write '" + tempPath + "'";
    } else {
      r.error_ = Curl().curl_easy_strerror(code);
      const std::string detail = Trim(errorBuffer);
      if (!detail.empty() && detail != r.error_) r.error_ += ": " + detail;
    }
    DiscardFile();
    return;
  }
  if (!tempPath.empty()) {
    std::error_code ec;
    if (!fileFlushFailed) std::filesystem::rename(tempPath, r.filePath_, ec);
    if (fileFlushFailed || ec) {
      r.state_ = HttpRequest::State::NetworkError;
      r.error_ =
          "cannot store the download at '" + r.filePath_ + "'" + (ec ? ": " + ec.message() : std::string());
      DiscardFile();
      return;
    }
    tempPath.clear();
  }
  if (json) r.json_ = std::make_shared<const Json>(std::move(*json));
  r.jsonError_ = std::move(jsonError);
  r.jsonValue_ = std::move(jsonValue);
  r.state_ = HttpRequest::State::Success;
}

}  // namespace ostrel
