// The desktop build's source glob takes this folder too; only the web build compiles it.
#ifdef __EMSCRIPTEN__
#include "engine/web/WebLinks.h"

#include <emscripten.h>

#include "engine/core/AppState.h"
#include "platform/App.h"

namespace ostrel::web {
namespace {

// clang-format off
// The new tab gets no handle on the game's page. Browsers let a page open a tab for a few
// seconds after a tap, which covers the frame that handles the tap.
EM_JS(int, ostrel_open_tab, (const char* url), {
  var tab = window.open(UTF8ToString(url), "_blank");
  if (!tab) return 0;
  try { tab.opener = null; } catch (e) {}
  return 1;
});
// clang-format on

}  // namespace

bool OpenInNewTab(const std::string& url) {
  // Addresses come from remote lists: a "javascript:" or "data:" link must never run here.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    Log::Warn("not opening a non-web address: " + url);
    return false;
  }
  if (ostrel_open_tab(url.c_str())) return true;
  Log::Warn("the browser did not open a tab for " + url);
  return false;
}

void InstallLinkOpener() {
  AppState::Get().openUrl = [](const std::string& url) { OpenInNewTab(url); };
}

}  // namespace ostrel::web

#endif  // __EMSCRIPTEN__
