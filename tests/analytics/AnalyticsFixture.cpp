/*
 * Turns recorded Java calls into short strings that analytics tests can compare. Calls to the SDK
 * class and puts into Bundles are listed in recorded order through one shared formatter, while
 * argument types are looked up separately by method name.
 */
#include "AnalyticsFixture.h"

namespace ostrel::test {
namespace {
// A call to put with values a and 1 becomes "put(a, 1)". Types and values are read by the same
// index.
std::string Brief(const java::CallRecord& call) {
  std::string out = call.method + "(";
  for (size_t i = 0; i < call.argValues.size(); ++i) {
    if (i) out += ", ";
    // Objects differ by id from run to run; their class is what matters.
    out += call.argTypes[i] == "android.os.Bundle" || call.argTypes[i] == "java.util.HashMap"
               ? call.argTypes[i]
               : call.argValues[i];
  }
  return out + ")";
}
}  // namespace

std::vector<std::string> AnalyticsFixture::SdkCalls() const {
  std::vector<std::string> out;
  for (const auto& call : recording_.CallsTo(kSdk)) out.push_back(Brief(call));
  return out;
}

std::vector<std::string> AnalyticsFixture::BundlePuts() const {
  std::vector<std::string> out;
  for (const auto& call : recording_.CallsTo("android.os.Bundle"))
    if (call.method.rfind("put", 0) == 0) out.push_back(Brief(call));
  return out;
}

std::vector<std::string> AnalyticsFixture::ArgTypesOf(const std::string& method) const {
  auto calls = recording_.CallsTo(kSdk, method);
  // Anything but exactly one call fails the test; with none, an empty list is returned instead of
  // reading past the end.
  EXPECT_EQ(calls.size(), 1u) << method;
  return calls.empty() ? std::vector<std::string>{} : calls[0].argTypes;
}

}  // namespace ostrel::test
