/*
 * Turns rules text into a PromotionRules value and renders parts of it as strings. ReadSource
 * picks the text and its path, Parse turns them into fields, and SplashImageFor and SqcardInfo
 * read those fields later. Addresses are resolved against the host while parsing, so a changed
 * host takes effect only through a new Parse. Splash images and videos without a usable address
 * are dropped there, so the later readers need no check for them.
 */
#include "sdk/promotion/PromotionRules.h"

#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel::sdk {

namespace {

std::string Address(const Json& value, std::string_view host) {
  std::string text = value.AsString();
  if (text.empty() || text.front() != '/') return text;
  if (host.empty()) return {};
  std::string base(host);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + text;
}

PromotedFile FileOf(const Json& obj, std::string_view host) {
  return {Address(obj["url"], host), obj["md5"].AsString()};
}

}  // namespace

PromotionRules PromotionRules::Parse(std::string_view text, std::string_view source, std::string_view host) {
  PromotionRules r;
  // No warning here: empty text means that no file was found, or that ReadSource has already
  // logged an oversized one.
  if (text.empty()) return r;
  std::string error;
  auto json = Json::Parse(text, &error);
  if (!json || !json->IsObject()) {
    Log::Warn("promotion rules " + std::string(source) + " are unreadable (" +
              (json ? "not an object" : error) + "); the promotion library answers false, 0 and empty texts");
    return r;
  }
  const Json& splash = (*json)["splash"];
  r.splashLoadEnable = splash["loadEnable"].AsBool();
  r.splashShowEnable = splash["showEnable"].AsBool();
  r.splashPackage = splash["packageName"].AsString();
  r.clickLink = Address(splash["clickLink"], host);
  r.stayTime = splash["stayTime"].AsInt();
  r.showInterval = splash["showInterval"].AsInt();
  r.maxShowTimes = splash["maxShowTimes"].AsInt();
  r.buttonMarginBottom = splash["buttonMarginBottom"].AsInt();
  for (const Json& image : splash["images"].elements()) {
    PromotedFile f = FileOf(image, host);
    // An image without an address must not enter the list, or SplashImageFor could choose it by
    // width and answer "" although another picture would do.
    if (!f.url.empty()) r.splashImages.emplace_back(image["width"].AsInt(), std::move(f));
  }
  r.button = FileOf(splash["button"], host);

  const Json& card = (*json)["sqcard"];
  r.sqcardEnable = card["enable"].AsInt();
  r.playerIntervalTimes = card["playerIntervalTimes"].AsInt();
  for (const Json& v : card["videos"].elements()) {
    PromotedVideo video{FileOf(v, host), Address(v["link"], host), v["title"].AsString(),
                        v["packageName"].AsString()};
    if (!video.file.url.empty()) r.videos.push_back(std::move(video));
  }
  for (const Json& g : (*json)["gameCenter"]["games"].elements())
    r.games.push_back({g["title"].AsString(), g["packageName"].AsString(), Address(g["link"], host)});
  return r;
}

std::pair<std::string, std::string> PromotionRules::ReadSource() {
  const std::string own = Files::DataPath(kPromotionRulesFile);
  Files::ReadError error = Files::ReadError::None;
  if (auto text = Files::ReadText(own, kMaxRulesBytes, &error)) return {*text, own};
  // Only an oversized file stops the search; after any other failed read the package copies are
  // tried.
  if (error == Files::ReadError::TooLarge) {
    // Damaged, as rules that do not parse are: the library answers its defaults.
    Log::Warn("promotion rules " + own +
              " are larger than any rules; the promotion library answers false, 0 "
              "and empty texts");
    return {std::string(), own};
  }
  const std::string packaged = Files::PackageAssetPath(kPromotionRulesFile);
  if (auto text = Files::ReadText(packaged, kMaxRulesBytes)) return {*text, packaged};
  const std::string fallback = Files::AssetsDir() + "/" + std::string(kPromotionRulesFile);
  if (auto text = Files::ReadText(fallback, kMaxRulesBytes)) return {*text, fallback};
  return {};
}

std::string PromotionRules::SplashImageFor(int width) const {
  const PromotedFile* best = nullptr;
  int bestWidth = 0;
  // First pass: the narrowest picture that covers the width. With widths 720, 1080 and 1440, a
  // screen of 800 gets 1080; a screen of 1600 finds none here, and the second pass gives it 1440.
  // The strict comparisons keep the earlier entry when widths are equal.
  for (const auto& [w, f] : splashImages)
    if (w >= width && (!best || w < bestWidth)) best = &f, bestWidth = w;
  if (!best)
    for (const auto& [w, f] : splashImages)
      if (!best || w > bestWidth) best = &f, bestWidth = w;
  return best ? best->Joined() : std::string();
}

std::string PromotionRules::SqcardInfo() const {
  if (videos.empty()) return {};
  Json list = Json::MakeArray();
  for (const PromotedVideo& v : videos) {
    Json item = Json::MakeObject();
    // The video address carries its checksum after "&", while pkg_url is the plain link.
    item.Set("video_url", Json(v.file.Joined()));
    item.Set("pkg_url", Json(v.link));
    item.Set("text_title", Json(v.title));
    item.Set("package_name", Json(v.packageName));
    list.Push(std::move(item));
  }
  return list.Dump();
}

}  // namespace ostrel::sdk
