/*
 * Builds the user-agreement address by passing the page's constants to HostedPage.
 */
#include "home/UserAgreement.h"

#include "home/HostedPage.h"

std::string UserAgreement::Url() {
  return HostedPage::Url(HostKey, DefaultHost, Path, Query, "UserAgreement");
}
