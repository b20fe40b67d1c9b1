#pragma once
// Native state of android.net.Uri and android.content.Intent.
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/ClassDef.h"

namespace ostrel::java::framework {

struct UriState : NativeState {
  std::string text;            // immutable once made
  std::string Scheme() const;  // lower case; "" when the text has none
  std::string Host() const;
};

struct IntentState : NativeState {
  mutable std::mutex mutex;
  std::string action;
  Object data;  // an android.net.Uri, or null
  std::vector<std::string> categories;
  std::string package;
  int32_t flags = 0;
};

// The text of an Intent's data Uri, or "" when it has none. Caller holds the intent's mutex.
std::string IntentDataString(const IntentState& intent);
// The address a view intent asks to open when it is one plain http(s) address, else "". Links
// come from outside (promotion rules, service replies): nothing else is handed to the browser.
// Caller holds the intent's mutex.
std::string WebAddressOf(const IntentState& intent);

}  // namespace ostrel::java::framework
