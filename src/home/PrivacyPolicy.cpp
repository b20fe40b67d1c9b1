/*
 * The host rules are HostedPage's, so both classes accept exactly the same hosts.
 */
#include "home/PrivacyPolicy.h"

#include "home/HostedPage.h"

bool PrivacyPolicy::IsPlainHost(std::string_view host) {
  return HostedPage::IsPlainHost(host);
}

std::string PrivacyPolicy::Url() {
  return HostedPage::Url(HostKey, DefaultHost, Path, Query, "PrivacyPolicy");
}
