/*
 * Sends the device id and the Base64-coded package id to a configured service. Analysis resolves
 * the address, finds or creates the carrier object and starts PostUrl on it; that routine waits
 * for its turn, posts the form and logs the outcome. The static isPending flag is what holds
 * overlapping routines back.
 */
#include "analytics/KeshAnalysis.h"

#include <cstdint>

#include "platform/App.h"
#include "platform/Http.h"

using namespace ostrel;

std::string KeshAnalysis::analysis_url;
bool KeshAnalysis::isPending = false;

namespace {
// Clears the in-flight flag however the routine ends, so a carrier destroyed mid-request does
// not hold back every later ping.
struct PendingGuard {
  PendingGuard() { KeshAnalysis::isPending = true; }
  ~PendingGuard() { KeshAnalysis::isPending = false; }
  // A copy's destructor would clear the flag while the request is still running.
  PendingGuard(const PendingGuard&) = delete;
  PendingGuard& operator=(const PendingGuard&) = delete;
};
}  // namespace

void KeshAnalysis::Analysis() {
  if (analysis_url.empty()) {
    const std::string base = Http::ServiceBase(ServiceName, "");
    if (base.empty()) {
      Log::Warn("KeshAnalysis: no address for the analysis service (OSTREL_ANALYSIS_URL); no ping sent");
      return;
    }
    // Kept for later pings. While no base is configured it stays empty, so each call looks again.
    analysis_url = base + std::string(ServicePath);
  }
  const std::string package = App::PackageName();
  const std::string device = App::DeviceId();

  SceneObject* carrier = SceneObject::Find("KeshAnalysis");
  if (!carrier) {
    carrier = &SceneObject::Create("KeshAnalysis");
    MarkPersistent(*carrier);
  }
  KeshAnalysis* component = carrier->GetComponent<KeshAnalysis>();
  if (!component) component = &carrier->AddComponent<KeshAnalysis>();
  StartRoutine(*component, PostUrl(analysis_url, device, Base64Encode(package)));
}

std::string KeshAnalysis::Base64Encode(std::string_view str) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((str.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < str.size(); i += 3) {
    // The casts stop bytes from 0x80 up being sign-extended into the other bits.
    const uint32_t n = static_cast<uint8_t>(str[i]) << 16 | static_cast<uint8_t>(str[i + 1]) << 8 |
                       static_cast<uint8_t>(str[i + 2]);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = str.size() - i;
  if (rest > 0) {
    // One or two bytes remain and the group is padded with '='. For "Hi", n is 0x486900, whose
    // six-bit groups 18, 6 and 36 give "SGk="; "H" alone gives "SA==".
    uint32_t n = static_cast<uint8_t>(str[i]) << 16;
    if (rest == 2) n |= static_cast<uint8_t>(str[i + 1]) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

Routine KeshAnalysis::PostUrl(std::string url, std::string devices, std::string package) {
  while (isPending) co_await NextFrame{};
  // Nothing suspends between the test and this line, so of several waiters only the first to
  // resume gets through.
  PendingGuard pending;
  HttpForm form;
  form.Add("analysis", "analysis").Add("account", devices).Add("package", package);
  HttpHandle request = Http::PostForm(url, form);
  co_await WaitForRequest(request);
  // A failed ping is logged and not retried.
  if (request->IsNetworkError() || request->IsHttpError()) {
    Log::Error(url);
    Log::Error(request->error());
  } else {
    Log::Info(request->body());
  }
}

void KeshAnalysis::Describe(FieldWriter& out) const {
  out.Field("isPending", Json(isPending));
}
