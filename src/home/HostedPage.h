#pragma once
// Pages of the publisher's web site that the settings panel links to. Each host is a stored
// setting so the publisher can move the page without a new build; path and query name this
// game's entry on that host.
#include <string>
#include <string_view>

struct HostedPage {
  std::string_view hostKey;  // the stored setting that holds the host
  std::string_view defaultHost;
  std::string_view path;
  std::string_view query;
  std::string_view name;  // for the log

  // "https://" + the stored host + path + "?" + query. A stored host that is not a plain host name
  // (with an optional port) is refused with a warning and the default host is used.
  std::string Url() const;
  static bool IsPlainHost(std::string_view host);
};

namespace pages {
inline constexpr HostedPage PrivacyPolicy{
    "PrivacyPolicyHost", "privacy.lumoro.com", "/policy/com_lumoro_qek/ALL/en/1376/privacy.html",
    "packageName=com.lumoro.qek&countryCode=ALL&languageCode=en_US&versionCode=1&type=7", "PrivacyPolicy"};
inline constexpr HostedPage UserAgreement{
    "UserAgreementHost", "privacy.lumoro.com", "/policy/com_lumoro_qek/ALL/en/1376/agreement.html",
    "packageName=com.lumoro.qek&countryCode=ALL&languageCode=en_US&versionCode=1", "UserAgreement"};
}  // namespace pages
