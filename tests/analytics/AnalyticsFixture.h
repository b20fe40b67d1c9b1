#pragma once
// The Java runtime with the desktop libraries, a recording of every call across it, and compact
// views of what reached the analytics library and the Bundles handed to it.
#include <string>
#include <vector>

#include "platform/Java.h"
#include "support/JavaFixture.h"

namespace ostrel::test {

class AnalyticsFixture : public JavaFixture {
 protected:
  static constexpr const char* kSdk = "com.quillfin.library.QuillFinSDK";

  // The recording starts empty after the runtime's own start-up calls.
  void SetUp() override {
    JavaFixture::SetUp();
    recording_.Clear();
  }

  // "method(value, value)" of each call to the analytics library, in order.
  std::vector<std::string> SdkCalls() const;
  // "putInt(key, value)" of each put on a Bundle, in order.
  std::vector<std::string> BundlePuts() const;
  // The Java argument types of the only call to `method` of the analytics library.
  std::vector<std::string> ArgTypesOf(const std::string& method) const;

  java::Recording recording_;
};

}  // namespace ostrel::test
