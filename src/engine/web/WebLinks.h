#pragma once
// Links in the browser: App::OpenURL opens web addresses in a new tab of the page's browser.
// The web host installs it when its canvas is up. Engine-internal.
#include <string>

namespace ostrel::web {

// From now on App::OpenURL opens links in a new tab (web addresses only).
void InstallLinkOpener();
// Opens `url` in a new tab; false (with a warning) when it is not a web address or the browser
// refused the tab (a pop-up blocker outside the moments a tap allows it).
bool OpenInNewTab(const std::string& url);

}  // namespace ostrel::web
