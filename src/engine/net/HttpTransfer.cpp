#include "engine/net/HttpTransfer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace ostrel {
namespace {

// Error replies of a download are kept in memory for the error report, up to this much.
constexpr size_t kMaxErrorBody = 64 * 1024;

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

long ResponseCode(CURL* easy) {
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// A unique temporary name beside the target, so two downloads of one file never share it.
std::string TempPathFor(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part";
}

}  // namespace

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  HttpRequest& r = *t->request;
  const size_t n = size * count;
  std::string line(data, n);
  line = Trim(std::move(line));
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line: an interim reply or a redirect came before; keep only the last reply.
    r.statusLine_ = line;
    r.headers_.clear();
    r.expectedBytes_ = -1;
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
    if (end != value.c_str() && v >= 0) r.expectedBytes_ = v;
  }
  r.headers_.emplace_back(std::move(name), std::move(value));
  return n;
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  HttpRequest& r = *t->request;
  const size_t n = size * count;
  r.bytesReceived_ += n;
  const bool errorReply = ResponseCode(t->easy) >= 400;
  if (t->file && !errorReply) {
    // The same cap as in memory: an endless reply must not fill the disk either.
    if (r.bytesReceived_ > t->maxBodyBytes) {
      t->bodyTooLarge = true;
      return 0;
    }
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->writeFailed = true;
      return 0;  // aborts the transfer
    }
    return n;
  }
  if (t->file) {
    const size_t room = kMaxErrorBody > r.body_.size() ? kMaxErrorBody - r.body_.size() : 0;
    r.body_.append(data, std::min(n, room));
    return n;
  }
  if (r.body_.size() + n > t->maxBodyBytes) {
    t->bodyTooLarge = true;
    return 0;
  }
  r.body_.append(data, n);
  return n;
}

HttpTransfer::~HttpTransfer() {
  DiscardFile();
  if (easy) curl_easy_cleanup(easy);
  if (headers) curl_slist_free_all(headers);
}

bool HttpTransfer::Setup(HttpRequest& r, const HttpOptions& options, bool post, std::string* error) {
  request = &r;
  maxBodyBytes = options.maxBodyBytes;
  easy = curl_easy_init();
  if (!easy) {
    *error = "cannot create a transfer";
    return false;
  }
  if (!r.filePath_.empty()) {
    tempPath = TempPathFor(r.filePath_);
    file = std::fopen(tempPath.c_str(), "wb");
    if (!file) {
      *error = "cannot write '" + tempPath + "': " + std::strerror(errno);
      tempPath.clear();
      return false;
    }
  }
  curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // Addresses come from remote lists: never let one reach a local file or another protocol.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ostrel/" OSTREL_VERSION);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (options.timeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
  if (options.connectTimeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeoutSeconds * 1000));
  for (const auto& [name, value] : options.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (post) {
    // libcurl sends POSTFIELDS as application/x-www-form-urlencoded unless told otherwise.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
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

void HttpTransfer::Finish(CURLcode code) {
  HttpRequest& r = *request;
  r.status_ = ResponseCode(easy);
  if (code != CURLE_OK) {
    r.state_ = HttpRequest::State::NetworkError;
    if (bodyTooLarge) {
      r.error_ = "reply larger than " + std::to_string(maxBodyBytes) + " bytes";
    } else if (writeFailed) {
      r.error_ = "cannot write '" + tempPath + "'";
    } else {
      r.error_ = curl_easy_strerror(code);
      const std::string detail = Trim(errorBuffer);
      if (!detail.empty() && detail != r.error_) r.error_ += ": " + detail;
    }
    DiscardFile();
    return;
  }
  if (r.status_ >= 400) {
    r.state_ = HttpRequest::State::HttpError;
    r.error_ = r.statusLine_.empty() ? "HTTP error " + std::to_string(r.status_) : r.statusLine_;
    DiscardFile();
    return;
  }
  if (file) {
    bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    std::error_code ec;
    if (ok) std::filesystem::rename(tempPath, r.filePath_, ec);
    if (!ok || ec) {
      r.state_ = HttpRequest::State::NetworkError;
      r.error_ =
          "cannot store the download at '" + r.filePath_ + "'" + (ec ? ": " + ec.message() : std::string());
      DiscardFile();
      return;
    }
    tempPath.clear();
  }
  r.state_ = HttpRequest::State::Success;
}

}  // namespace ostrel
