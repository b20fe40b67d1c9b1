/*
 * Builds a page's address around a stored host, which is checked first because it is pasted into
 * the address as it stands.
 */
#include "home/HostedPage.h"

#include <cctype>

#include "platform/App.h"
#include "platform/Settings.h"

// Splits at the first colon: "a.b:8080" gives the label "a.b" and the port "8080". A slash or
// space fails the label test, "a.b:" fails on its empty port, and a second colon lands in the port
// and fails the digit test.
bool HostedPage::IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  const size_t colon = host.find(':');
  const std::string_view label = host.substr(0, colon);
  if (label.empty() || label.front() == '.' || label.front() == '-') return false;
  for (char c : label)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string HostedPage::Url() const {
  std::string host = ostrel::Settings::GetString(hostKey, defaultHost);
  if (!IsPlainHost(host)) {
    ostrel::Log::Warn(std::string(name) + ": the stored host \"" + host + "\" is not a host name; using " +
                      std::string(defaultHost));
    host = std::string(defaultHost);
  }
  // Encrypted, so nobody on the way can swap the page the player reads.
  return "https://" + host + std::string(path) + "?" + std::string(query);
}
