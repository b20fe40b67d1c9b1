#pragma once
// A page of the publisher's web site on a host kept in the stored settings, so the publisher can
// move it without a new build.
#include <string>
#include <string_view>

namespace HostedPage {

// "https://" + the stored host + path + "?" + query. A stored host that is not a plain host name
// (with an optional port) is refused with a warning naming `page`, and `defaultHost` is used.
std::string Url(std::string_view hostKey, std::string_view defaultHost, std::string_view path,
                std::string_view query, std::string_view page);
bool IsPlainHost(std::string_view host);

}  // namespace HostedPage
