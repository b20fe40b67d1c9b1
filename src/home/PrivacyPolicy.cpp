#include "home/PrivacyPolicy.h"

#include <cctype>

#include "platform/App.h"
#include "platform/Settings.h"

bool PrivacyPolicy::IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  const size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string PrivacyPolicy::Url() {
  std::string host = ostrel::Settings::GetString(HostKey, DefaultHost);
  if (!IsPlainHost(host)) {
    ostrel::Log::Warn("PrivacyPolicy: the stored host \"" + host + "\" is not a host name; using " +
                      std::string(DefaultHost));
    host = std::string(DefaultHost);
  }
  // Encrypted, so nobody on the way can swap the page the player reads.
  return "https://" + host + std::string(Path) + "?" + std::string(Query);
}
