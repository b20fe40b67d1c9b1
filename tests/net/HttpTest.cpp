// HTTP client against a real server on 127.0.0.1, started by each test.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/App.h"
#include "platform/Http.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The i * 7 term walks through all 26 letters and i / 13 shifts that walk every 13 bytes, so the
// text repeats only after 169 bytes. Byte 0 is 'a', byte 1 is 'h', and byte 13 is (91 + 1) % 26 =
// 14, an 'o'. A chunk written at a wrong offset therefore shows up in a comparison unless it is
// off by a multiple of 169.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return s;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files in `dir` other than the expected ones: leftovers of a download.
std::vector<std::string> Leftovers(const fs::path& dir, const std::vector<std::string>& expected) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // Compares bare names, so a partial or temporary file is caught whatever name the download
    // gave it.
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
  }
  return out;
}

// A port on which nothing listens: bound once, then released.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the requested port is 0 and the system picks a free one; getsockname below reads
  // back which.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Runs an httplib server on its own thread while the test thread drives the client through
// Http::Poll. What both threads touch is either atomic (stopping_) or guarded by mutex_, and dir_
// is a fresh directory, so a file found there was made by the test.
class HttpTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    dir_ = MakeTempDir("ostrel-http");
    server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      std::string seen;
      // One "key=value" line per decoded field, sent back as the body, so the test can compare
      // what the server understood rather than the raw bytes.
      for (const auto& [k, v] : req.params) seen += k + "=" + v + "\n";
      std::lock_guard lock(mutex_);
      lastContentType_ = req.get_header_value("Content-Type");
      res.set_content(seen, "text/plain");
    });
    server_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Pattern(300 * 1024), "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nothing here", "text/plain");
    });
    server_.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
      std::vector<uint8_t> rgba(6 * 4 * 4, 200);
      // PNG data arrives through the callback in pieces and is appended in order. The picture is 4
      // wide and 6 high with 16 bytes a row, and the sides differ so that swapped dimensions would
      // be noticed.
      std::string png;
      stbi_write_png_to_func(
          [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
          },
          &png, 4, 6, 4, rgba.data(), 4 * 4);
      res.set_content(png, "image/png");
    });
    // Sends its headers and half the promised body, then drops the connection.
    server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The first call, at offset 0, writes 40000 of the 100000
                                 // announced bytes. The next one, at offset 40000, returns false,
                                 // which makes httplib give up on the response.
                                 if (offset >= 40000) return false;
                                 const std::string part = Pattern(40000);
                                 sink.write(part.data(), part.size());
                                 return true;
                               });
    });
    // Trickles a little data and then stalls until the test ends.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](size_t offset, httplib::DataSink& sink) {
                                         // httplib calls this again after the first chunk with
                                         // offset 5, and that second call is the one that stalls.
                                         if (offset == 0) {
                                           sink.write("start", 5);
                                           return true;
                                         }
                                         // Stalls for at least 2 s (400 sleeps of 5 ms) unless the
                                         // test ends first. The short sleeps let TearDown cut it
                                         // off quickly, and the 2 s must stay well above the 0.4 s
                                         // and 0.3 s that the tests using /slow rely on.
                                         for (int i = 0; i < 400 && !stopping_; ++i)
                                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                         sink.done();
                                         return true;
                                       });
    });
    // Binding before the thread starts means port_ is known and fixed by the time a test calls
    // Url. On failure the ASSERT leaves SetUp with no thread running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    // Must come before the join below: a /slow handler still in its stall would otherwise hold the
    // server thread until its sleeps run out.
    stopping_ = true;
    // Also closes libcurl's kept-alive connections, which the server would otherwise wait out.
    Http::Shutdown();
    server_.stop();
    // Not joinable when SetUp stopped at the port check, since TearDown runs even then.
    if (thread_.joinable()) thread_.join();
    WorldFixture::TearDown();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::string LastContentType() {
    // Returns a copy made under the lock, so the caller never holds a reference to a string the
    // server thread may be writing.
    std::lock_guard lock(mutex_);
    return lastContentType_;
  }

  // Polls as the frame loop would until the request is done; false on timeout.
  static bool Await(const HttpHandle& r, double seconds = 10) {
    // A steady clock deadline, so a hung request fails its test instead of hanging the whole run.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!r->Done() && Clock::now() < end) {
      Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Guarantees at least one Poll even when the request was done on entry, and gives one that
    // reached the deadline a last turn.
    Http::Poll();
    return r->Done();
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Set by the test thread and read inside the /slow handler on a server thread.
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;  // the server thread writes what the test reads
  std::string lastContentType_;
  fs::path dir_;
};

TEST_F(HttpTest, FormPostFieldsArriveDecodedInOrder) {
  HttpForm form;
  // The second value holds the characters that form encoding has to treat specially: a space, the
  // separators & and =, a literal plus, a slash and a two-byte UTF-8 letter. The third ends in
  // padding signs that must not be taken for separators.
  form.Add("analysis", "analysis").Add("account", "a b&c=d+e/é").Add("package", "Y29tLm9yYmlzLm9zdHJlbA==");
  const HttpHandle r = Http::PostForm(Url("/form"), form);
  ASSERT_TRUE(Await(r));
  EXPECT_EQ(r->state(), HttpRequest::State::Success) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_TRUE(r->error().empty());
  EXPECT_FALSE(r->IsNetworkError() || r->IsHttpError());
  // The server's parameters are a sorted multimap: the values matter, decoded exactly.
  EXPECT_EQ(r->body(), "account=a b&c=d+e/é\nanalysis=analysis\npackage=Y29tLm9yYmlzLm9zdHJlbA==\n");
  EXPECT_EQ(LastContentType(), "application/x-www-form-urlencoded");
  // The order in which fields were added can only be checked here, as the server sorts them. A
  // space becomes + while a real plus becomes %2B, which is what keeps the two apart after
  // decoding.
  EXPECT_EQ(form.Encode(),
            "analysis=analysis&account=a+b%26c%3Dd%2Be%2F%C3%A9&package=Y29tLm9yYmlzLm9zdHJlbA%3D%3D");
}

TEST_F(HttpTest, GetIntoMemoryAndIntoFile) {
  // Both downloads are started before either is awaited, so they are in flight together.
  const HttpHandle mem = Http::Get(Url("/file"));
  const fs::path target = dir_ / "video.mp4";
  {
    // The target already exists, and the download has to replace it whole. The inner scope closes
    // the stream, so the old text is on disk before the request starts.
    std::ofstream old(target);
    old << "previous content";
  }
  const HttpHandle file = Http::GetFile(Url("/file"), target.string());
  ASSERT_TRUE(Await(mem));
  ASSERT_TRUE(Await(file));
  EXPECT_TRUE(mem->Succeeded()) << mem->error();
  EXPECT_EQ(mem->body(), Pattern(300 * 1024));
  // Looked up in lower case although httplib sends the name as Content-Type.
  EXPECT_EQ(mem->responseHeader("content-type"), "application/octet-stream");
  EXPECT_TRUE(file->Succeeded()) << file->error();
  // A file download keeps its bytes out of memory; only the count and the progress tell how much
  // came.
  EXPECT_TRUE(file->body().empty());
  EXPECT_EQ(file->bytesReceived(), 300u * 1024u);
  EXPECT_DOUBLE_EQ(file->progress(), 1.0);
  EXPECT_EQ(ReadFile(target), Pattern(300 * 1024));
  EXPECT_TRUE(Leftovers(dir_, {"video.mp4"}).empty());
}

TEST_F(HttpTest, FailuresAreReportedByKindAndLeaveNoFile) {
  struct Case {
    std::string name, url;
    HttpRequest::State state;
    // Kept even when the transfer fails later: the cut download reports 200 because its headers
    // had arrived, while a refused connection has no status and reports 0.
    long status;
    // An empty string is found in any text, so the cut case accepts any wording; the separate
    // check that the error is not empty still applies to it.
    std::string errorPart;
  };
  const std::vector<Case> cases{
      {"not found", Url("/missing"), HttpRequest::State::HttpError, 404, "404"},
      {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/file",
       HttpRequest::State::NetworkError, 0, "connect"},
      {"cut mid-body", Url("/cut"), HttpRequest::State::NetworkError, 200, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpHandle mem = Http::Get(c.url);
    const fs::path target = dir_ / "download.bin";
    // The same URL is fetched both ways, because a failure has to look the same for memory and for
    // file requests, and only the latter could leave something on disk.
    const HttpHandle file = Http::GetFile(c.url, target.string());
    ASSERT_TRUE(Await(mem));
    ASSERT_TRUE(Await(file));
    for (const HttpHandle& r : {mem, file}) {
      EXPECT_EQ(r->state(), c.state) << r->error();
      EXPECT_EQ(r->status(), c.status);
      EXPECT_EQ(r->IsHttpError(), c.state == HttpRequest::State::HttpError);
      EXPECT_EQ(r->IsNetworkError(), c.state == HttpRequest::State::NetworkError);
      EXPECT_FALSE(r->error().empty());
      EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    }
    // The text of an error page goes to body() even for a file request, so it never lands in the
    // target file.
    if (c.status == 404) {
      EXPECT_EQ(mem->body(), "nothing here");
      EXPECT_EQ(file->body(), "nothing here");
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(Leftovers(dir_, {}).empty());
  }
}

TEST_F(HttpTest, SlowServerNeverBlocksPollAndCancelRemovesPartialFile) {
  const fs::path target = dir_ / "slow.bin";
  const HttpHandle r = Http::GetFile(Url("/slow"), target.string());
  // Polls for 400 ms, shorter than the server's stall, so the request has to be unfinished when
  // the loop ends.
  const auto end = Clock::now() + std::chrono::milliseconds(400);
  double longest = 0;
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    Http::Poll();
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(r->Done());
  // Just the "start" chunk, counted although the transfer is still open.
  EXPECT_EQ(r->bytesReceived(), 5u);
  // A frame is 16 ms; a blocking Poll would take the whole stall.
  EXPECT_LT(longest, 0.1);

  int handled = 0;
  r->OnDone([&](HttpRequest& done) {
    ++handled;
    EXPECT_EQ(&done, r.get());
  });
  r->Cancel();
  EXPECT_EQ(r->state(), HttpRequest::State::Cancelled);
  // A cancelled request has its own state but still answers true here, so callers that test only
  // for network errors treat it as failed.
  EXPECT_TRUE(r->IsNetworkError());
  EXPECT_EQ(handled, 0);  // handlers run in the next Poll, not inside Cancel
  // The first Poll delivers the handler call; the second shows that it is not delivered again.
  Http::Poll();
  Http::Poll();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Http::ActiveCount(), 0);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(Leftovers(dir_, {}).empty());
}

TEST_F(HttpTest, TimeoutIsANetworkError) {
  HttpOptions options;
  // Far shorter than the 2 s stall, while the 5 s given to Await is longer. If the option were
  // ignored, the request would finish normally and the state check would fail.
  options.timeoutSeconds = 0.3;
  const HttpHandle r = Http::Get(Url("/slow"), options);
  ASSERT_TRUE(Await(r, 5));
  EXPECT_EQ(r->state(), HttpRequest::State::NetworkError);
  // Leaves out the first letter so that both "Timeout" and "timeout" match.
  EXPECT_NE(r->error().find("imeout"), std::string::npos) << r->error();
}

TEST_F(HttpTest, PictureDecodesIntoATexture) {
  const HttpHandle pic = Http::GetPicture(Url("/picture"));
  // This request succeeds as a transfer, but its bytes are plain letters, so the failure can only
  // come from decoding.
  const HttpHandle notPic = Http::GetPicture(Url("/file"));
  ASSERT_TRUE(Await(pic));
  ASSERT_TRUE(Await(notPic));
  const std::shared_ptr<Texture> tex = pic->texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->height(), 6);
  EXPECT_EQ(pic->texture(), tex);  // decoded once
  Log::SetMuted(true);
  EXPECT_EQ(notPic->texture(), nullptr);
  Log::SetMuted(false);
  EXPECT_EQ(Http::GetPicture(Url("/missing"))->texture(), nullptr);
}

// A routine waits for its request across frames of the real frame loop.
class PingComponent : public Component {
 public:
  std::string_view TypeName() const override { return "PingComponent"; }
  // The URL is taken by value because the coroutine keeps its parameters in its own frame; a
  // reference to the caller's temporary string could dangle once the routine runs in a later
  // frame. The handle r lives in that frame too, across the wait.
  Routine Send(std::string url) {
    HttpForm form;
    form.Add("k", "v");
    const HttpHandle r = Http::PostForm(std::move(url), form);
    co_await WaitForRequest(r);
    // No suspension lies between these two assignments, so whoever sees resumedFrame set also
    // finds body filled.
    resumedFrame = Time::frameCount();
    body = r->body();
  }
  // Negative means not resumed yet, which is what the test's loop waits on.
  int64_t resumedFrame = -1;
  std::string body;
};

TEST_F(HttpTest, RoutineResumesWhenTheRequestIsDone) {
  auto& ping = SceneObject::Create("Ping").AddComponent<PingComponent>();
  StartRoutine(ping, ping.Send(Url("/form")));
  const auto end = Clock::now() + std::chrono::seconds(10);
  // Step runs frames much faster than real time, while the answer comes over a real socket, so the
  // loop is bounded by the clock and not by a number of frames.
  while (ping.resumedFrame < 0 && Clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(ping.resumedFrame, 0);
  EXPECT_EQ(ping.body, "k=v\n");
}

TEST_F(HttpTest, ServiceBasesComeFromSettingsThenEnvironmentThenDefault) {
  // Settings are shared by the whole process, so whatever an earlier test set has to go before the
  // default can show.
  Http::ClearServiceBases();
  EXPECT_EQ(Http::ServiceBase("analysis", "https://fallback"), "https://fallback");
  ::setenv("OSTREL_ANALYSIS_URL", "http://127.0.0.1:1", 1);
  EXPECT_EQ(Http::ServiceBase("analysis", "https://fallback"), "http://127.0.0.1:1");
  // The environment variable is still set here, which proves that the setting wins over it.
  Http::SetServiceBase("analysis", Url(""));
  EXPECT_EQ(Http::ServiceBase("analysis", "https://fallback"), Url(""));
  ::unsetenv("OSTREL_ANALYSIS_URL");
  Http::ClearServiceBases();
}

}  // namespace
}  // namespace ostrel::test
