#pragma once
// The privacy-policy page. Its host is a stored setting so the publisher can move the page
// without a new build; path and query name this game's entry on that host.
#include <string>
#include <string_view>

class PrivacyPolicy {
 public:
  static constexpr std::string_view HostKey = "PrivacyPolicyHost";
  static constexpr std::string_view DefaultHost = "privacy.lumoro.com";
  static constexpr std::string_view Path = "/policy/com_lumoro_qek/ALL/en/1376/privacy.html";
  static constexpr std::string_view Query =
      "packageName=com.lumoro.qek&countryCode=ALL&languageCode=en_US&versionCode=1&type=7";

  // The page's address on the stored host; a host that is not a plain host name (with an
  // optional port) is refused with a warning and the default host is used.
  static std::string Url();
  static bool IsPlainHost(std::string_view host);
};
