/*
 * Gives callers the readable side of a request whose fields the transport fills in. Results are
 * read on demand: header lookup ignores case and the image is decoded only when asked for.
 * Cancelling and late completion handlers go back through HttpDriver.
 */
#include <algorithm>
#include <cctype>
#include <span>

#include "engine/net/HttpDriver.h"
#include "platform/Texture.h"

namespace ostrel {

HttpRequest::~HttpRequest() = default;

double HttpRequest::progress() const {
  if (Done()) return 1.0;
  if (expectedBytes_ <= 0) return 0.0;
  // Received bytes are counted after decompression, so they can pass the announced length: 1500 of
  // 1000 still gives 1.0.
  return std::min(1.0, static_cast<double>(bytesReceived_) / static_cast<double>(expectedBytes_));
}

std::string HttpRequest::responseHeader(std::string_view name) const {
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const auto& [key, value] : headers_)
    if (same(key, name)) return value;
  return {};
}

void HttpRequest::Cancel() {
  HttpDriver::Get().Cancel(*this);
}

std::shared_ptr<Texture> HttpRequest::texture() {
  if (!Succeeded()) return nullptr;
  if (!textureDecoded_) {
    // Set before decoding, so a null result is kept and not tried again.
    textureDecoded_ = true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(body_.data());
    texture_ = Texture::FromImageBytes(std::span<const uint8_t>(bytes, body_.size()), url_);
  }
  return texture_;
}

void HttpRequest::OnDone(std::function<void(HttpRequest&)> handler) {
  handlers_.push_back(std::move(handler));
  // A handler added after completion waits for the next Poll instead of running inside this call.
  if (Done()) HttpDriver::Get().Notify(*this);
}

}  // namespace ostrel
