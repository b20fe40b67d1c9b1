// Hostile servers on 127.0.0.1: replies that stall, end mid-body, carry a wrong MD5, answer 404 or
// 500, redirect in a loop or never end, compressed bombs, huge JSON and endless error replies.
// Frames keep running (none takes 50 ms) while a reply is outstanding, nothing partial reaches a
// file or a texture, the video card never plays a video that fails its check, and nothing is asked
// again in a tight loop.
#include <httplib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/MainScene.h"
#include "content/PromotionPart.h"
#include "content/UiKit.h"
#include "engine/render/PngWriter.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Hash.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "platform/Video.h"
#include "promotion/PlayerController.h"
#include "promotion/VideoManager.h"
#include "sdk/DesktopLibraries.h"
#include "support/JavaFixture.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Png(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
  std::vector<uint8_t> png = render::EncodePng(width, height, rgba);
  return std::string(png.begin(), png.end());
}

// The loopback server and its hostile routes. Every route counts its hits.
class HostileServer {
 public:
  explicit HostileServer(std::string goodBody) : good_(std::move(goodBody)) {
    auto count = [this](const httplib::Request& req) {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
    };
    server_.Get("/good", [this, count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_content(good_, "application/octet-stream");
    });
    // Headers and the first bytes, then nothing until the test lets go (or 20 s passed).
    server_.Get("/stall", [this, count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_content_provider(good_.size(), "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) return sink.write(good_.data(), good_.size() / 4);
                                 for (int i = 0; i < 2000 && !released_; ++i)
                                   std::this_thread::sleep_for(10ms);
                                 return false;
                               });
    });
    // Announces the whole length, sends a quarter and closes the connection.
    server_.Get("/cut", [this, count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_content_provider(good_.size(), "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 return offset == 0 && sink.write(good_.data(), good_.size() / 4);
                               });
    });
    server_.Get("/404", [count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/500", [count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server_.Get("/loop", [count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_redirect("/loop");
    });
    // 96 MB of zeros sent gzip-compressed: about 100 KB on the wire.
    server_.Get("/bomb", [count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(Bomb(), "application/octet-stream");
    });
    // A big valid JSON document: 30 000 small records.
    server_.Get("/json", [count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_content(BigJson(), "application/octet-stream");
    });
    // An error status whose body never ends; counts what it sent.
    server_.Get("/endless-error", [this, count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.status = 503;
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        static const std::string chunk(256 << 10, 'e');
        errorBytesSent_ += chunk.size();
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Never ends: 256 KiB chunks for as long as the client reads.
    server_.Get("/endless", [count](const httplib::Request& req, httplib::Response& res) {
      count(req);
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string chunk(256 << 10, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~HostileServer() {
    released_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  void Release() { released_ = true; }
  uint64_t ErrorBytesSent() const { return errorBytesSent_; }

  static const std::string& Bomb() {
    static const std::string gz = [] {
      const std::string zeros(96 << 20, '\0');
      z_stream z{};
      deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
      std::string out(deflateBound(&z, zeros.size()), '\0');
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
      z.avail_in = static_cast<uInt>(zeros.size());
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, Z_FINISH);
      out.resize(z.total_out);
      deflateEnd(&z);
      return out;
    }();
    return gz;
  }
  static constexpr int kJsonRecords = 30000;
  static const std::string& BigJson() {
    static const std::string json = [] {
      std::string out = "[";
      for (int i = 0; i < kJsonRecords; ++i)
        out += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"name\":\"game\",\"on\":true}";
      return out + "]";
    }();
    return json;
  }

 private:
  std::string good_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> released_{false};
  std::atomic<uint64_t> errorBytesSent_{0};
  mutable std::mutex mutex_;
  std::map<std::string, int> hits_;
};

// Every entry of a folder, the temporary files of downloads included.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  return out;
}

using Clock = std::chrono::steady_clock;

// Frames at 1/60 s with a short real pause, so the server thread gets to answer. Returns the
// longest frame in seconds.
double Frames(int n) {
  double longest = 0;
  for (int i = 0; i < n; ++i) {
    const auto start = Clock::now();
    World::Get().Frame(1.0f / 60.0f);
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    std::this_thread::sleep_for(1ms);
  }
  return longest;
}

// Frames until `done` holds or `seconds` of real time went by; the longest frame in seconds.
template <class Done>
double FramesUntil(Done done, double seconds = 30) {
  double longest = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && Clock::now() < end) longest = std::max(longest, Frames(1));
  ::testing::Test::RecordProperty("longest_frame_us", static_cast<int>(longest * 1e6));
  return longest;
}

// No frame may wait for the network: the longest frame during an attack stays under 50 ms (a
// frame of this small world takes well under a millisecond, sanitized builds included).
constexpr double kLongestFrame = 0.050;

class HostileHttpTest : public WorldFixture {
 protected:
  void TearDown() override {
    Http::Shutdown();
    WorldFixture::TearDown();
  }
};

TEST_F(HostileHttpTest, BadRepliesFailWholeAndLeaveNothingBehind) {
  const std::string picture = Png(64, 64);
  HostileServer server(picture);
  HttpOptions capped;
  capped.maxBodyBytes = 4 << 20;
  struct Case {
    const char* path;
    HttpRequest::State outcome;
  } const cases[] = {
      {"/cut", HttpRequest::State::NetworkError},     {"/404", HttpRequest::State::HttpError},
      {"/500", HttpRequest::State::HttpError},        {"/loop", HttpRequest::State::NetworkError},
      {"/endless", HttpRequest::State::NetworkError},
  };
  const std::string folder = Files::DataPath("Downloads");
  Files::MakeDirs(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string target = folder + "/file.bin";
    HttpHandle inMemory = Http::GetPicture(server.Url(c.path), capped);
    HttpHandle intoFile = Http::GetFile(server.Url(c.path), target, capped);
    for (int i = 0; i < 600 && !(inMemory->Done() && intoFile->Done()); ++i) Frames(1);
    EXPECT_EQ(inMemory->state(), c.outcome) << inMemory->error();
    EXPECT_EQ(intoFile->state(), c.outcome) << intoFile->error();
    EXPECT_EQ(inMemory->texture(), nullptr);  // not even the part that came
    EXPECT_EQ(Entries(folder), std::vector<std::string>{}) << "a partial download was left";
  }
  // curl gives up on the loop after its redirect limit, and nothing asks again afterwards.
  EXPECT_LE(server.Hits("/loop"), 2 * 11);
  const int loopHits = server.Hits("/loop");
  Frames(120);
  EXPECT_EQ(server.Hits("/loop"), loopHits);
}

TEST_F(HostileHttpTest, StalledReplyNeverHoldsUpAFrame) {
  HostileServer server(Png(64, 64));
  const std::string target = Files::DataPath("stalled.bin");
  HttpHandle picture = Http::GetPicture(server.Url("/stall"));
  HttpHandle file = Http::GetFile(server.Url("/stall"), target);
  // Two seconds of frames go by while the server holds both replies.
  const int64_t start = World::Get().frameCount();
  Frames(120);
  EXPECT_EQ(World::Get().frameCount() - start, 120);
  EXPECT_FALSE(picture->Done());
  EXPECT_FALSE(file->Done());
  EXPECT_EQ(picture->texture(), nullptr);
  EXPECT_FALSE(Files::Exists(target));
  EXPECT_EQ(server.Hits("/stall"), 2);  // waiting is not retrying

  server.Release();  // the server ends both replies short
  for (int i = 0; i < 600 && !(picture->Done() && file->Done()); ++i) Frames(1);
  EXPECT_TRUE(picture->IsNetworkError());
  EXPECT_TRUE(file->IsNetworkError());
  EXPECT_EQ(picture->texture(), nullptr);
  EXPECT_EQ(Entries(Files::DataDir()), std::vector<std::string>{});
}

TEST_F(HostileHttpTest, CompressedBombsFailOnTheirDecodedSizeAndNeverHoldUpAFrame) {
  HostileServer server("");
  std::vector<HttpHandle> pictures;
  for (int i = 0; i < 8; ++i) pictures.push_back(Http::GetPicture(server.Url("/bomb")));
  auto allDone = [&] {
    return std::all_of(pictures.begin(), pictures.end(), [](const HttpHandle& r) { return r->Done(); });
  };
  const double longest = FramesUntil(allDone);
  ASSERT_TRUE(allDone());
  EXPECT_LT(longest, kLongestFrame);
  for (const HttpHandle& r : pictures) {
    // Refused on what the body inflates to (by its own cap or the shared one), not on the wire size.
    EXPECT_TRUE(r->IsNetworkError());
    EXPECT_NE(r->error().find("bytes"), std::string::npos) << r->error();
    EXPECT_TRUE(r->body().empty());
  }
}

TEST_F(HostileHttpTest, EndlessErrorReplyEndsAtOnceInMemoryAndIntoAFile) {
  HostileServer server("");
  const std::string target = Files::DataPath("error.bin");
  HttpHandle file = Http::GetFile(server.Url("/endless-error"), target);
  HttpHandle memory = Http::Get(server.Url("/endless-error"));
  const double longest = FramesUntil([&] { return file->Done() && memory->Done(); }, 10);
  EXPECT_LT(longest, kLongestFrame);
  for (const HttpHandle& r : {file, memory}) {
    EXPECT_EQ(r->state(), HttpRequest::State::HttpError) << r->error();
    EXPECT_EQ(r->status(), 503);
    EXPECT_LE(r->body().size(), 64u << 10);  // the start of the reply, for the report
  }
  EXPECT_LT(server.ErrorBytesSent(), 64ull << 20) << "the transfer went on after the error status";
  EXPECT_EQ(Entries(Files::DataDir()), std::vector<std::string>{});
}

TEST_F(HostileHttpTest, StalledTransferEndsAtItsDeadline) {
  HostileServer server(Png(64, 64));
  HttpOptions options;
  options.timeoutSeconds = 1;
  HttpHandle file = Http::GetFile(server.Url("/stall"), Files::DataPath("stalled.bin"), options);
  EXPECT_LT(FramesUntil([&] { return file->Done(); }, 10), kLongestFrame);
  EXPECT_TRUE(file->IsNetworkError());
  EXPECT_NE(file->error().find("imeout"), std::string::npos) << file->error();
  EXPECT_EQ(Entries(Files::DataDir()), std::vector<std::string>{});
}

TEST_F(HostileHttpTest, BigJsonReplyIsParsedOffTheFrame) {
  HostileServer server("not json");
  HttpOptions options;
  options.parseJson = true;
  HttpHandle big = Http::Get(server.Url("/json"), options);
  HttpHandle bad = Http::Get(server.Url("/good"), options);
  // Read into the caller's own value there too, so the document never reaches the frame.
  HttpOptions reading = options;
  reading.readJson = [](const Json& tree) -> std::shared_ptr<void> {
    return std::make_shared<size_t>(tree.size());
  };
  HttpHandle read = Http::Get(server.Url("/json"), reading);
  const double longest = FramesUntil([&] { return big->Done() && bad->Done() && read->Done(); });
  EXPECT_LT(longest, kLongestFrame);
  ASSERT_TRUE(big->Succeeded()) << big->error();
  ASSERT_NE(big->json(), nullptr) << big->jsonError();
  EXPECT_EQ(big->json()->size(), static_cast<size_t>(HostileServer::kJsonRecords));
  EXPECT_EQ((*big->json())[7]["id"].AsInt(), 7);
  ASSERT_NE(read->jsonValue<size_t>(), nullptr);
  EXPECT_EQ(*read->jsonValue<size_t>(), static_cast<size_t>(HostileServer::kJsonRecords));
  EXPECT_EQ(read->json(), nullptr);
  // A body that is not JSON still succeeds; it just has no document.
  EXPECT_TRUE(bad->Succeeded());
  EXPECT_EQ(bad->json(), nullptr);
  EXPECT_FALSE(bad->jsonError().empty());
  EXPECT_EQ(bad->body(), "not json");
}

// The home screen's video card with one listed video, served by a hostile route.
class HostileVideoCardTest : public JavaFixture {
 protected:
  void SetUp() override {
    JavaFixture::SetUp();
    GameCenter::Video::VideoManager::Reset();
    GameCenter::Video::PlayerController::ResetCounters();
    auto bytes = Files::ReadBytes(Files::PackageAssetPath("Videos/promo_skyline.mp4"));
    ASSERT_TRUE(bytes);
    clip_.assign(bytes->begin(), bytes->end());
    md5_ = Hash::Md5Hex(clip_);
    LoadScene([] {
      MainSceneContext ctx;
      ctx.canvas = &kit::MakeCanvas("Canvas");
      BuildPromotionPart(ctx);
      for (auto& link : ctx.links) link(ctx);
    });
  }
  void TearDown() override {
    Http::Shutdown();
    JavaFixture::TearDown();
  }
  // Rules listing the clip at `url` under `md5`.
  void List(const std::string& url, const std::string& md5) {
    Json video = Json::MakeObject();
    video.Set("url", Json(url)).Set("md5", Json(md5)).Set("link", Json("https://store.example/a"));
    video.Set("title", Json("Hostile")).Set("packageName", Json("org.example.hostile"));
    Json card = Json::MakeObject();
    card.Set("enable", Json(1))
        .Set("playerIntervalTimes", Json(0))
        .Set("videos", Json::MakeArray().Push(video));
    Files::WriteAtomic(Files::DataPath("promotion.json"), Json::MakeObject().Set("sqcard", card).Dump());
    sdk::PromotionLibrary::Reload();
  }
  GameCenter::Video::PlayerController& Card() { return *GameCenter::Video::PlayerController::Instance; }
  // The card's player is set to a file that is not the clip as listed.
  bool PlaysUnverified() {
    VideoPlayer* player = Card().gameObject().GetComponentInChildren<VideoPlayer>();
    // Built-in videos come from the package; downloads from the data folder's video folder.
    if (!player || player->url().rfind(GameCenter::Video::VideoManager::path(), 0) != 0) return false;
    auto bytes = Files::ReadBytes(player->url());
    return !bytes || Hash::Md5Hex(std::string(bytes->begin(), bytes->end())) != md5_;
  }

  std::string clip_, md5_;
};

TEST_F(HostileVideoCardTest, CachedVideoIsCheckedOffTheFrame) {
  HostileServer server(clip_);
  const std::string file = Files::DataPath("Videos") + "/" + md5_ + ".mp4";
  Files::MakeDirs(Files::DataPath("Videos"));
  ASSERT_TRUE(Files::WriteAtomic(file, clip_));
  List(server.Url("/good"), md5_);
  // The play waits for the file's hash from the background thread, then starts the video.
  const auto start = Clock::now();
  Card().Play();
  double longest = std::chrono::duration<double>(Clock::now() - start).count();
  longest = std::max(longest, FramesUntil([&] { return Card().VideoContent->activeSelf(); }, 20));
  EXPECT_TRUE(Card().VideoContent->activeSelf());
  EXPECT_FALSE(PlaysUnverified());
  EXPECT_LT(longest, kLongestFrame);
  EXPECT_EQ(server.Hits("/good"), 0);
}

// A long file is hashed in the background, once per version of the file.
TEST(FileMd5Test, LongFileIsHashedInTheBackgroundOncePerVersion) {
  const fs::path dir = fs::temp_directory_path() / ("ostrel-md5-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "clip.bin").string();
  std::string bytes(48 << 20, 'a');
  ASSERT_TRUE(Files::WriteAtomic(file, bytes));
  const auto start = Clock::now();
  EXPECT_EQ(FileMd5::Known(file), std::nullopt);  // not known yet: hashing starts
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), kLongestFrame);
  std::optional<std::string> known;
  for (int i = 0; i < 20000 && !(known = FileMd5::Known(file)); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(known, Hash::Md5Hex(bytes));
  EXPECT_EQ(FileMd5::Now(file), Hash::Md5Hex(bytes));

  // A new version (same size, other bytes) is hashed again.
  bytes.back() = 'b';
  ASSERT_TRUE(Files::WriteAtomic(file, bytes));
  EXPECT_EQ(FileMd5::Now(file), Hash::Md5Hex(bytes));
  EXPECT_EQ(FileMd5::Known(file), Hash::Md5Hex(bytes));
  EXPECT_EQ(FileMd5::Now((dir / "absent").string()), "");
  fs::remove_all(dir);
}

TEST_F(HostileVideoCardTest, HostileDownloadsAreNeverPlayedNorAskedForInALoop) {
  HostileServer server(clip_);
  Log::SetMuted(true);  // each failed download logs an error
  struct Case {
    const char* path;
    bool wrongMd5;
  } const cases[] = {{"/good", true}, {"/cut", false}, {"/404", false}, {"/500", false}, {"/loop", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameCenter::Video::VideoManager::Reset();
    // A wrong MD5: the bytes are fine, the listing claims others.
    const std::string md5 = c.wrongMd5 ? std::string(32, 'a') : md5_;
    List(server.Url(c.path), md5);
    const int before = server.Hits(c.path);
    for (int play = 0; play < 3; ++play) {
      Card().Play();
      Frames(180);  // three seconds at the home screen
      EXPECT_FALSE(PlaysUnverified());
      if (!c.wrongMd5) {
        EXPECT_EQ(GameCenter::Video::VideoManager::FindVideoPath(md5), nullptr);
      }
    }
    // At most one fetch per visit of the card (a redirect loop counts its hops as one fetch).
    const int perFetch = std::string(c.path) == "/loop" ? 11 : 1;
    EXPECT_GE(server.Hits(c.path) - before, 1);
    EXPECT_LE(server.Hits(c.path) - before, 3 * perFetch);
  }
  Log::SetMuted(false);
}

}  // namespace
}  // namespace ostrel::test
