#pragma once
// The user-agreement page, beside the privacy policy on the publisher's site. Its host is a
// stored setting so the publisher can move the page without a new build.
#include <string>
#include <string_view>

class UserAgreement {
 public:
  static constexpr std::string_view HostKey = "UserAgreementHost";
  static constexpr std::string_view DefaultHost = "privacy.lumoro.com";
  static constexpr std::string_view Path = "/policy/com_lumoro_qek/ALL/en/1376/agreement.html";
  static constexpr std::string_view Query =
      "packageName=com.lumoro.qek&countryCode=ALL&languageCode=en_US&versionCode=1";

  // The page's address on the stored host; a host that is not a plain host name is refused with
  // a warning and the default host is used.
  static std::string Url();
};
