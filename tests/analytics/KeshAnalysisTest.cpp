// The device ping against a loopback analysis service.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "analytics/KeshAnalysis.h"
#include "platform/App.h"
#include "platform/Http.h"
#include "platform/Scene.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a real HTTP server on a local port and points the "analysis" service at it, so a ping
// travels the whole way from Analysis() through Http to a handler and back into the log. Requests
// advance with the frames, so a test calls Analysis() and then steps the world until isPending
// drops. The handler runs on server threads: it shares counters with the test through atomics, and
// bodies and parameters under mutex_.
class KeshAnalysisTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    server_.Post("/analysis.php", [this](const httplib::Request& req, httplib::Response& res) {
      const int now = ++inFlight_;
      int seen = maxInFlight_.load();
      // Raises the recorded maximum without a lock. A failed exchange reloads the current maximum
      // into seen, so the loop ends once the value is stored or another thread has stored one at
      // least as high. Two overlapping requests would leave 2 here.
      while (now > seen && !maxInFlight_.compare_exchange_weak(seen, now)) {
      }
      // Long enough that a second request sent in parallel would overlap this one.
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      {
        std::lock_guard lock(mutex_);
        bodies_.push_back(req.body);
        params_ = req.params;
      }
      --inFlight_;
      res.status = status_;
      res.set_content("ok " + std::to_string(++served_), "text/plain");
    });
    // The port is chosen by the system, so binding must come before the service base is built from
    // it. Listening blocks, hence the separate thread, and the wait below keeps a test from
    // pinging before the server answers.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The address is static and each test's server has its own port, so a value left from an
    // earlier test would point to the wrong place.
    KeshAnalysis::analysis_url.clear();
    Http::SetServiceBase("analysis", "http://127.0.0.1:" + std::to_string(port_));
  }

  void TearDown() override {
    // Client requests end first, then the server stops, which lets listen_after_bind return and
    // the thread be joined. The join must come before the members go: the handler uses them
    // through this, and destroying a joinable std::thread terminates the program.
    Http::Shutdown();
    server_.stop();
    if (thread_.joinable()) thread_.join();
    Http::ClearServiceBases();
    KeshAnalysis::analysis_url.clear();
    WorldFixture::TearDown();
  }

  // Frames until no ping is pending (or 10 s of real time).
  bool StepUntilIdle() {
    const auto end = Clock::now() + std::chrono::seconds(10);
    // Steps at least once, even when nothing is pending yet.
    do {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (KeshAnalysis::isPending && Clock::now() < end);
    return !KeshAnalysis::isPending;
  }
  // Sends one ping and steps until it is answered, with the log of it all in `log`; false when
  // the answer never came.
  bool PingLogged(std::string& log) {
    bool idle = false;
    log = CaptureLog([&] {
            KeshAnalysis::Analysis();
            idle = StepUntilIdle();
          }).text;
    return idle;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> status_{200};  // set by the test, read by the server thread
  std::atomic<int> inFlight_{0}, maxInFlight_{0}, served_{0};
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::multimap<std::string, std::string> params_;
};

TEST_F(KeshAnalysisTest, SendsTheDeviceAndTheBase64PackageAsAForm) {
  std::string log;
  ASSERT_TRUE(PingLogged(log));
  std::lock_guard lock(mutex_);
  ASSERT_EQ(bodies_.size(), 1u);
  // rfind with position 0 tests for a prefix, which fixes the field order in the raw body; the
  // values are then compared in their decoded form from params_.
  EXPECT_EQ(bodies_[0].rfind("analysis=analysis&account=", 0), 0u) << bodies_[0];
  EXPECT_LT(bodies_[0].find("account="), bodies_[0].find("package="));
  ASSERT_EQ(params_.size(), 3u);
  EXPECT_EQ(params_.find("analysis")->second, "analysis");
  EXPECT_EQ(params_.find("account")->second, App::DeviceId());
  // "com.orbis.ostrel" in standard Base64, padding kept.
  EXPECT_EQ(params_.find("package")->second, "Y29tLm9yYmlzLm9zdHJlbA==");
  EXPECT_NE(log.find("[info] ok 1\n"), std::string::npos) << log;
  // The carrier outlives scene changes and is reused.
  SceneObject& carrier = FindObject("KeshAnalysis");
  EXPECT_NE(carrier.GetComponent<KeshAnalysis>(), nullptr);
}

TEST_F(KeshAnalysisTest, TwoPingsInOneFrameAreSentOneAfterTheOther) {
  KeshAnalysis::Analysis();
  KeshAnalysis::Analysis();
  // The second ping is accepted but must not open a request while the first is active.
  EXPECT_EQ(Http::ActiveCount(), 1);
  ASSERT_TRUE(StepUntilIdle());
  // The second was still waiting when the first finished; give it its frames too.
  const auto end = Clock::now() + std::chrono::seconds(10);
  // isPending can be false between the two pings, so the loop waits for the served count as well.
  while ((served_ < 2 || KeshAnalysis::isPending) && Clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(served_, 2);
  EXPECT_EQ(maxInFlight_, 1);
  EXPECT_FALSE(KeshAnalysis::isPending);
}

TEST_F(KeshAnalysisTest, AnHttpErrorIsLoggedAsTheUrlThenTheError) {
  status_ = 404;
  std::string log;
  ASSERT_TRUE(PingLogged(log));
  const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/analysis.php";
  EXPECT_NE(log.find("[error] " + url + "\n[error] HTTP/1.1 404 Not Found\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("[info] ok"), std::string::npos) << log;
  EXPECT_FALSE(KeshAnalysis::isPending);
}

TEST_F(KeshAnalysisTest, ACarrierDestroyedMidRequestDoesNotHoldBackLaterPings) {
  KeshAnalysis::Analysis();
  ASSERT_TRUE(KeshAnalysis::isPending);
  // Destroying the carrier cuts its request short. The flag is static and outlives the object, so
  // it must be released by the next frame, or later pings would wait on a request that nobody
  // finishes.
  Destroy(SceneObject::Find("KeshAnalysis"));
  Step();
  EXPECT_FALSE(KeshAnalysis::isPending);
  const int before = served_;
  KeshAnalysis::Analysis();
  EXPECT_TRUE(KeshAnalysis::isPending);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_GT(served_, before);
}

TEST_F(KeshAnalysisTest, WithoutAnAddressNoPingIsSent) {
  Http::ClearServiceBases();
  const std::string log = CaptureLog(KeshAnalysis::Analysis).text;
  EXPECT_NE(log.find("[warning] KeshAnalysis: no address"), std::string::npos) << log;
  // The address is checked before the carrier is made, so a refused ping leaves neither an object
  // nor a pending flag.
  EXPECT_EQ(SceneObject::Find("KeshAnalysis"), nullptr);
  EXPECT_FALSE(KeshAnalysis::isPending);
}

}  // namespace
}  // namespace ostrel::test
