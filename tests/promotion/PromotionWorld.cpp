/*
 * Runs a loopback HTTP server beside a headless game world, so that promotion code makes real
 * requests and tests can see what it asked for. The handler runs on the server's threads and
 * shares the routes, hit counts and last forms with the test thread, so mutex_ guards each access
 * to them. SetUp readies the data folder and the Java runtime before the server, and stores the
 * server's address in the settings last, once it is listening. What the library logged is read
 * back from a file of JSON lines in the data folder.
 */
#include "promotion/PromotionWorld.h"

#include <fstream>

#include "engine/render/PngWriter.h"
#include "platform/Android.h"
#include "platform/Files.h"
#include "platform/Hash.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "promotion/InAppGameCenter.h"
#include "promotion/PlayerController.h"
#include "promotion/VideoManager.h"

namespace ostrel::test {

void PromotionWorld::SetUp() {
  // Has to be set before JavaFixture::SetUp, so that the installation record can be there when the
  // Java side starts. installedAgo_ is read when this runs; the default of 72 hours puts the
  // stored time 259,200,000 ms before now.
  prepareData_ = [this](const std::string&) {
    using namespace std::chrono;
    const auto installed = system_clock::now() - installedAgo_;
    Json record = Json::MakeObject();
    record.Set("firstInstallTime", Json(duration_cast<milliseconds>(installed.time_since_epoch()).count()));
    Files::WriteAtomic(Files::DataPath(android::desktop::kInstallRecordFile), record.Dump());
  };
  JavaFixture::SetUp();
  // A failed ASSERT in the base returns only from the base's own function, so this one has to stop
  // itself.
  if (HasFatalFailure()) return;
  // These are static and would otherwise carry over from the test before.
  GameCenter::Video::VideoManager::Reset();
  GameCenter::Video::PlayerController::ResetCounters();

  // A request is counted and its form kept before the route is looked up, so Hits and LastForm
  // also cover paths that end in a 404. The library keeps parameters in a multimap, so the joined
  // fields come sorted by name, not in the order they were sent.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    ++hits_[req.path];
    std::string form;
    for (const auto& [k, v] : req.params) form += (form.empty() ? "" : "&") + k + "=" + v;
    forms_[req.path] = form;
    auto it = routes_.find(req.path);
    if (it == routes_.end()) {
      res.status = 404;
      return;
    }
    res.status = it->second.first;
    res.set_content(it->second.second, "application/octet-stream");
  };
  server_.Get(".*", handler);
  server_.Post(".*", handler);
  // Binding is separate from listening so that the port is known, and checked, before the thread
  // starts.
  port_ = server_.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port_, 0);
  // The loop below waits until the server really runs: stopping one that is not yet running has no
  // effect, and the join in TearDown would then never return.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Settings::SetString("sdk.promotion.host", BaseUrl());
}

void PromotionWorld::TearDown() {
  // The client side is shut down while the server still exists; then the server stops, which ends
  // the listening call and lets the thread be joined. The thread is not joinable when SetUp gave
  // up early.
  Http::Shutdown();
  server_.stop();
  if (thread_.joinable()) thread_.join();
  JavaFixture::TearDown();
}

void PromotionWorld::Serve(const std::string& path, std::string body, int status) {
  // The handler may be reading the routes at this moment. A second call for the same path replaces
  // the earlier answer.
  std::lock_guard lock(mutex_);
  routes_[path] = {status, std::move(body)};
}

int PromotionWorld::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

std::string PromotionWorld::LastForm(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = forms_.find(path);
  return it == forms_.end() ? std::string() : it->second;
}

void PromotionWorld::WriteRules(const Json& rules) {
  Files::WriteAtomic(Files::DataPath("promotion.json"), rules.Dump(2));
  sdk::PromotionLibrary::Reload();
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame, and one met by the final frame still counts.
bool PromotionWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
    // The server runs on its own thread: give it a moment between frames.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

// A log that does not exist yet gives an empty list. Lines that do not parse are passed over, and
// a last line without a newline is still read.
std::vector<Json> PromotionWorld::LogLines(const std::string& method) const {
  std::vector<Json> out;
  auto text = Files::ReadText(Files::DataPath("promotion.jsonl"));
  if (!text) return out;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    if (auto line = Json::Parse(std::string_view(*text).substr(start, end - start)))
      if ((*line)["method"].AsString() == method) out.push_back(*line);
    start = end + 1;
  }
  return out;
}

std::vector<std::vector<std::string>> PromotionWorld::ClickEntries() const {
  std::vector<std::vector<std::string>> out;
  for (const Json& line : LogLines("LogEvent")) {
    std::vector<std::string> entries;
    for (const Json& e : line["args"][0]["entries"].elements())
      entries.push_back(e["key"].AsString() + ":" + e["put"].AsString() + "=" + e["value"].AsString());
    out.push_back(std::move(entries));
  }
  return out;
}

// Flattens all clicks into one list by picking the name_s entry out of each bundle, so a test can
// compare the whole sequence at once.
std::vector<std::string> PromotionWorld::ClickNames() const {
  std::vector<std::string> out;
  for (const Json& line : LogLines("LogEvent"))
    for (const Json& e : line["args"][0]["entries"].elements())
      if (e["key"].AsString() == "name_s") out.push_back(e["value"].AsString());
  return out;
}

std::string PngBytes(int width, int height) {
  // Each of the four channels is 180, alpha included, so the picture is a uniform, partly
  // transparent grey.
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 180);
  std::vector<uint8_t> png = render::EncodePng(width, height, rgba);
  return std::string(png.begin(), png.end());
}

std::string Md5(const std::string& bytes) {
  return Hash::Md5Hex(bytes);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps the bytes exact, which the MD5 checks depend on. The temporary stream closes
  // at the end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace ostrel::test
