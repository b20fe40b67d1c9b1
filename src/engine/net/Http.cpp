/*
 * Passes each request to the one HttpDriver, which returns a handle at once, even when the
 * transfer could not start. Results and handlers arrive only through Poll, so it must be called
 * regularly; Shutdown cancels what is left and delivers its handlers. The service bases, also kept
 * in the driver, let a named service's address be replaced.
 */
#include "platform/Http.h"

#include <cctype>
#include <cstdlib>

#include "engine/net/HttpDriver.h"

namespace ostrel {

// Form encoding: "a b&c" becomes "a+b%26c". Bytes outside ASCII are escaped one by one, so a
// two-byte UTF-8 letter gives two % groups. Fields keep their order and repeated names are all
// sent.
std::string HttpForm::Encode() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto encode = [&](const std::string& s) {
    for (unsigned char c : s) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '&';
    encode(fields[i].first);
    out += '=';
    encode(fields[i].second);
  }
  return out;
}

HttpHandle Http::Get(std::string url, HttpOptions options) {
  return HttpDriver::Get().Start(std::move(url), {}, nullptr, options);
}

HttpHandle Http::GetFile(std::string url, std::string path, HttpOptions options) {
  return HttpDriver::Get().Start(std::move(url), std::move(path), nullptr, options);
}

HttpHandle Http::PostForm(std::string url, const HttpForm& form, HttpOptions options) {
  // Start gets a pointer to this local, which is good only until Start returns.
  const std::string body = form.Encode();
  return HttpDriver::Get().Start(std::move(url), {}, &body, options);
}

void Http::Poll() {
  HttpDriver::Get().Poll();
}
int Http::ActiveCount() {
  return HttpDriver::Get().ActiveCount();
}
void Http::CancelAll() {
  HttpDriver::Get().CancelAll();
}
void Http::Shutdown() {
  HttpDriver::Get().Shutdown();
}

void Http::SetServiceBase(std::string_view name, std::string base) {
  HttpDriver::Get().serviceBases[std::string(name)] = std::move(base);
}

void Http::ClearServiceBases() {
  HttpDriver::Get().serviceBases.clear();
}

// A base set by SetServiceBase wins, even an empty one; then a non-empty environment variable,
// then the fallback. "my-shop" looks for OSTREL_MY_SHOP_URL.
std::string Http::ServiceBase(std::string_view name, std::string_view fallback) {
  auto& bases = HttpDriver::Get().serviceBases;
  if (auto it = bases.find(name); it != bases.end()) return it->second;
  std::string env = "OSTREL_";
  for (char c : name)
    env += std::isalnum(static_cast<unsigned char>(c))
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
               : '_';
  env += "_URL";
  if (const char* v = std::getenv(env.c_str()); v && *v) return v;
  return std::string(fallback);
}

}  // namespace ostrel
