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

// The text of an Intent's data Uri, or "" when it has none.
std::string IntentDataString(const IntentState& intent);

}  // namespace ostrel::java::framework
