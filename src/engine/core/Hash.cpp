// MD5 over OpenSSL's EVP interface; in the browser, which has no OpenSSL, over the engine's own.
#include "platform/Hash.h"

#include <cstdio>
#include <memory>

#include "platform/App.h"

#ifdef __EMSCRIPTEN__
#include "engine/core/Md5.h"
#else
#include <openssl/evp.h>
#endif

namespace ostrel {

namespace {

#ifdef __EMSCRIPTEN__
using Digest = std::unique_ptr<Md5>;
Digest StartMd5() {
  return std::make_unique<Md5>();
}
bool Feed(Md5* ctx, const void* bytes, size_t size) {
  ctx->Update(std::string_view(static_cast<const char*>(bytes), size));
  return true;
}
std::string FinishHex(Md5* ctx) {
  return ctx->FinishHex();
}
#else
struct DigestDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

// Null when the context cannot be made or initialised; callers test for that before feeding it.
Digest StartMd5() {
  Digest ctx(EVP_MD_CTX_new());
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
  return ctx;
}

bool Feed(EVP_MD_CTX* ctx, const void* bytes, size_t size) {
  return EVP_DigestUpdate(ctx, bytes, size) == 1;
}

// Ends the digest, so the context takes no more data afterwards. The high half of each byte is
// written first: 0x3F becomes "3f", and MD5's 16 bytes become 32 digits.
std::string FinishHex(EVP_MD_CTX* ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}
#endif

}  // namespace

// An empty result means the digest failed. Empty input is no failure and has a hash of its own.
std::string Hash::Md5Hex(std::string_view bytes) {
  Digest ctx = StartMd5();
  if (!ctx || !Feed(ctx.get(), bytes.data(), bytes.size())) return {};
  return FinishHex(ctx.get());
}

std::optional<std::string> Hash::Md5HexOfFile(std::string_view path) {
  // The view need not end in a null byte, so it is copied into a string for fopen. The file is
  // closed on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(std::string(path).c_str(), "rb"), &std::fclose);
  if (!file) {
    Log::Warn("cannot read " + std::string(path) + " to hash it");
    return std::nullopt;
  }
  Digest ctx = StartMd5();
  if (!ctx) return std::nullopt;
  // Read in pieces, so memory use stays the same whatever the file's size.
  char buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    if (!Feed(ctx.get(), buffer, n)) return std::nullopt;
  // fread returns 0 both at the end and on an error. Without this test a partly read file would
  // yield the hash of its first part.
  if (std::ferror(file.get())) {
    Log::Warn("read error while hashing " + std::string(path));
    return std::nullopt;
  }
  return FinishHex(ctx.get());
}

}  // namespace ostrel
