#pragma once
// A headless world with the Java runtime and the desktop libraries, a first installation some
// days back, and a loopback HTTP server that serves whatever the test puts at a path. Rules for
// the promotion library are written into the data folder with the server as their host.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Json.h"
#include "support/JavaFixture.h"

namespace ostrel::test {

class PromotionWorld : public JavaFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Set in a derived SetUp before calling PromotionWorld::SetUp.
  std::chrono::system_clock::duration installedAgo_ = std::chrono::hours(72);

  // What the server answers at `path` (GET or POST); anything else is a 404.
  void Serve(const std::string& path, std::string body, int status = 200);
  int Hits(const std::string& path) const;
  // The form fields of the last request at `path`, "name=value" joined by "&".
  std::string LastForm(const std::string& path) const;
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Writes the rules file and makes the library read it now.
  void WriteRules(const Json& rules);
  // Frames until `done` holds; false after `maxFrames`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

  // The "LogEvent" lines of the click log: each the bundle's entries as "key:put=value".
  std::vector<std::vector<std::string>> ClickEntries() const;
  // Only the click names, in order.
  std::vector<std::string> ClickNames() const;
  std::vector<Json> LogLines(const std::string& method) const;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> forms_;
};

// Test content: a PNG picture of the given size, and the MD5 of any bytes.
std::string PngBytes(int width, int height);
std::string Md5(const std::string& bytes);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace ostrel::test
