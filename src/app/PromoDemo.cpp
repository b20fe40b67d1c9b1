/*
 * Paints a set of pictures in memory, serves them with a built-in video clip from a loopback
 * server, and writes the data that points the promotion code at that server. The same bytes go to
 * the server and into the MD5 sums of "promotion.json", so the pictures are built once and kept as
 * strings. Start() registers the pictures first, then starts the server, and builds the
 * recommendation list last because its addresses contain the host. The files and settings it
 * leaves behind must be in place before their readers start.
 */
#include "app/PromoDemo.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/LoopbackServer.h"
#include "engine/render/PngWriter.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Hash.h"
#include "platform/Json.h"
#include "platform/Settings.h"
#include "platform/SpritePainter.h"
#include "platform/Texture.h"
#include "promotion/InAppGameCenter.h"

namespace ostrel {

namespace {

// Ties three places together: the first entry of the list, the package of the splash rules and the
// splash's click link.
constexpr const char* kPromoted = "org.example.tidepool";

// Returns the encoded file as a string because both Serve() and Md5Hex() are given strings here.
std::string Png(const Texture& texture) {
  std::vector<uint8_t> png = render::EncodePng(texture.width(), texture.height(), texture.pixels());
  return std::string(png.begin(), png.end());
}

// A portrait poster: sky, sea, an island with a stack of floors, and stars.
std::string SplashPicture() {
  // Later calls paint over earlier ones, so the order runs from back to front: sky, sea, sand,
  // grass, floors, stars.
  Texture t(540, 960);
  SpritePainter p(t);
  p.FillRoundedRectGradient({0, 0}, {540, 960}, 0, {0.35f, 0.6f, 0.95f, 1}, {0.75f, 0.9f, 1, 1});
  p.FillRect({0, 640}, {540, 960}, {0.12f, 0.45f, 0.7f, 1});
  p.FillSoftCircle({270, 700}, 230, 0.2f, {0.95f, 0.85f, 0.55f, 1});
  p.FillCircle({270, 700}, 170, {0.45f, 0.75f, 0.35f, 1});
  const glm::vec4 floors[] = {{0.98f, 0.36f, 0.5f, 1}, {1, 0.62f, 0.18f, 1},    {1, 0.8f, 0.2f, 1},
                              {0.3f, 0.8f, 0.36f, 1},  {0.27f, 0.6f, 0.98f, 1}, {0.6f, 0.4f, 0.9f, 1}};
  for (int i = 0; i < 6; ++i) {
    // Floors are placed by their bottom edge and go upwards. A step of 70 with a floor height of
    // 62 leaves a gap of 8. Floor 0 spans y 578 to 640, and floor 5 spans 228 to 290.
    const float y = 640 - 70.0f * static_cast<float>(i);
    // The shift repeats as -8, 0, 8, so the stack looks a little uneven; floor 4 gives 4 % 3 - 1 =
    // 0 and stands straight.
    const float dx = 8.0f * static_cast<float>((i % 3) - 1);
    p.FillRoundedRect({190 + dx, y - 62}, {350 + dx, y}, 10, floors[i]);
    p.FillRect({215 + dx, y - 46}, {240 + dx, y - 20}, {1, 1, 1, 0.8f});
    p.FillRect({300 + dx, y - 46}, {325 + dx, y - 20}, {1, 1, 1, 0.8f});
  }
  // Five stars from x 70 to 470, alternating between y 110 and 140.
  for (int i = 0; i < 5; ++i)
    p.FillStar({70.0f + 100 * i, 110.0f + 30 * (i % 2)}, 26, 11, 5, {1, 0.9f, 0.3f, 1}, 2);
  return Png(t);
}

std::string ButtonPicture() {
  Texture t(480, 150);
  SpritePainter p(t);
  // The shadow comes first and sits 8 lower than the button, so that it shows below the button's
  // edge.
  p.Shadow({10, 14}, {470, 140}, 60, 10, {0, 0, 0, 0.35f});
  p.FillRoundedRectGradient({10, 6}, {470, 132}, 60, {0.45f, 0.9f, 0.45f, 1}, {0.2f, 0.65f, 0.25f, 1});
  p.DrawIcon(Icon::Play, {240, 69}, 80, {1, 1, 1, 1});
  return Png(t);
}

// One painter for both the square icons and the wide images. The icon is half the tile's height,
// so it fits both: 80 in a 160 x 160 tile, 100 in a 430 x 200 one. The gradient darkens to 70
// percent and leaves alpha as it was.
std::string Tile(glm::vec4 color, int width, int height, Icon icon) {
  Texture t(width, height);
  SpritePainter p(t);
  p.FillRoundedRectGradient({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, 24, color,
                            color * glm::vec4(0.7f, 0.7f, 0.7f, 1));
  p.DrawIcon(icon, {width / 2.0f, height / 2.0f}, height * 0.5f, {1, 1, 1, 1});
  return Png(t);
}

// A file entry for "promotion.json". The sum must be taken over exactly the bytes that are served
// under the address. Callers pass a path without the host, unlike the absolute addresses in the
// list reply.
Json File(const std::string& url, const std::string& bytes) {
  return Json::MakeObject().Set("url", Json(url)).Set("md5", Json(Hash::Md5Hex(bytes)));
}

}  // namespace

// Constructor and destructor are defined here because the header just forward-declares
// LoopbackServer, and the unique_ptr needs the full type to delete it.
PromoDemo::PromoDemo() : server_(std::make_unique<LoopbackServer>()) {}
PromoDemo::~PromoDemo() = default;

// Also returns false when the built-in clip is missing or "promotion.json" cannot be written. The
// missing clip is found before anything is served or stored.
bool PromoDemo::Start() {
  const std::string splash = SplashPicture(), button = ButtonPicture();
  auto video = Files::ReadBytes(Files::PackageAssetPath("Videos/promo_harbour.mp4"));
  if (!video) {
    Log::Error("promo demo: the built-in clip Videos/promo_harbour.mp4 is missing");
    return false;
  }
  const std::string clip(video->begin(), video->end());
  server_->Serve("/promo/splash.png", splash, "image/png");
  server_->Serve("/promo/button.png", button, "image/png");
  server_->Serve("/promo/harbour.mp4", clip, "video/mp4");

  // One row feeds the served pictures, the recommendation list and the "games" list, so a new game
  // needs just a new row.
  struct Entry {
    const char* name;
    const char* package;
    const char* desc;
    glm::vec4 color;
    Icon icon;
  };
  const Entry entries[] = {
      {"Tidepool Towers",
       kPromoted,
       "Stack floors by the sea and grow a harbour city.",
       {0.27f, 0.6f, 0.98f, 1},
       Icon::Home},
      {"Harbour Days",
       "org.example.harbour",
       "Boats, cranes and a busy little port.",
       {0.98f, 0.36f, 0.5f, 1},
       Icon::Play},
      {"Star Garden",
       "org.example.stargarden",
       "Plant stars, harvest constellations.",
       {1, 0.62f, 0.18f, 1},
       Icon::Star},
      {"Quiet Lighthouse",
       "org.example.lighthouse",
       "Keep the light on through the storm.",
       {0.3f, 0.8f, 0.36f, 1},
       Icon::Sound},
  };
  // The row's index becomes part of the path, for example "/promo/icon2.png" for the third row.
  // The loop that builds the list forms the same names and must stay in step with this one.
  for (size_t i = 0; i < std::size(entries); ++i) {
    const std::string n = std::to_string(i);
    server_->Serve("/promo/icon" + n + ".png", Tile(entries[i].color, 160, 160, entries[i].icon),
                   "image/png");
    server_->Serve("/promo/image" + n + ".png", Tile(entries[i].color, 430, 200, entries[i].icon),
                   "image/png");
  }
  if (!server_->Start()) return false;
  // Read after a successful start; the addresses below and the stored settings are built from it.
  const std::string host = server_->BaseUrl();

  // The reply's picture addresses are absolute, as the service gives them.
  Json data = Json::MakeArray();
  Json games = Json::MakeArray();
  for (size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    const std::string n = std::to_string(i);
    Json game = Json::MakeObject();
    game.Set("name", Json(e.name)).Set("package", Json(e.package)).Set("desc", Json(e.desc));
    game.Set("link", Json(std::string("market://details?id=") + e.package));
    game.Set("icon", Json(host + "/promo/icon" + n + ".png"))
        .Set("image", Json(host + "/promo/image" + n + ".png"));
    data.Push(
        Json::MakeObject().Set("_id", Json(n)).Set("order", Json(static_cast<int>(i))).Set("game", game));
    // The same games again under other key names, with a web link in place of the market link.
    games.Push(Json::MakeObject()
                   .Set("title", Json(e.name))
                   .Set("packageName", Json(e.package))
                   .Set("link", Json(std::string("https://example.org/") + e.package)));
  }
  Json reply = Json::MakeObject().Set("traceId", Json("demo")).Set("error_code", Json(0)).Set("data", data);
  // Registered with the suffix flag, unlike the pictures, since the base address stored below puts
  // "/v1/" between the host and the path.
  server_->Serve("/recommendation/list", reply.Dump(), "application/json", /*suffix=*/true);

  Json splashRules = Json::MakeObject();
  splashRules.Set("loadEnable", Json(true)).Set("showEnable", Json(true)).Set("packageName", Json(kPromoted));
  splashRules.Set("clickLink", Json(std::string("https://example.org/") + kPromoted))
      .Set("stayTime", Json(5));
  splashRules.Set("showInterval", Json(0)).Set("maxShowTimes", Json(0)).Set("buttonMarginBottom", Json(260));
  splashRules.Set("images",
                  Json::MakeArray().Push(File("/promo/splash.png", splash).Set("width", Json(1080))));
  splashRules.Set("button", File("/promo/button.png", button));
  Json video0 = File("/promo/harbour.mp4", clip);
  video0.Set("link", Json("market://details?id=org.example.harbour")).Set("title", Json("Harbour Days"));
  video0.Set("packageName", Json("org.example.harbour"));
  Json card = Json::MakeObject().Set("enable", Json(1)).Set("playerIntervalTimes", Json(0));
  card.Set("videos", Json::MakeArray().Push(video0));
  Json rules = Json::MakeObject().Set("splash", splashRules).Set("sqcard", card);
  rules.Set("gameCenter", Json::MakeObject().Set("games", games));
  // Written before the settings are touched, so a failed write leaves the stored hosts as they
  // were.
  if (!Files::WriteAtomic(Files::DataPath("promotion.json"), rules.Dump(2))) return false;

  // Stored anew by each successful start, so that the settings name the server that is running
  // now.
  Settings::SetString("sdk.promotion.host", host);
  Settings::SetString(GameCenter::GameCenter::InAppGameCenter::GameCenterBaseUrlKey, host + "/v1/");
  // The splash is never shown in the first day after installation: the demo installed earlier.
  using namespace std::chrono;
  // Two days back puts the installation well past the first day; the record holds it as
  // milliseconds since the epoch.
  const auto installed = system_clock::now() - hours(48);
  Json record = Json::MakeObject().Set("packageName", Json(App::PackageName()));
  record.Set("firstInstallTime", Json(duration_cast<milliseconds>(installed.time_since_epoch()).count()));
  Files::WriteAtomic(Files::DataPath(android::desktop::kInstallRecordFile), record.Dump(2) + "\n");
  Log::Info("promo demo: services at " + host + "; the next start shows the splash");
  return true;
}

}  // namespace ostrel
