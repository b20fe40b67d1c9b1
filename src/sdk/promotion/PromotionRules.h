#pragma once
// The promotion library's rules and content, read from "promotion.json": the data folder's copy
// when there is one, else the package default (assets/StreamingAssets/promotion.json, then
// assets/promotion.json), else built-in answers of false, 0 and empty texts.
//
//   {"splash": {"loadEnable": true, "showEnable": true, "packageName": "org.example.game",
//               "clickLink": "market://details?id=org.example.game", "stayTime": 3,
//               "showInterval": 30, "maxShowTimes": 2, "buttonMarginBottom": 120,
//               "images": [{"width": 1080, "url": "/splash/1080.png", "md5": "..."}],
//               "button": {"url": "/splash/button.png", "md5": "..."}},
//    "sqcard": {"enable": 1, "playerIntervalTimes": 0,
//               "videos": [{"url": "/videos/a.mp4", "md5": "...", "link": "...", "title": "...",
//                           "packageName": "..."}]},
//    "gameCenter": {"games": [{"title": "...", "packageName": "...", "link": "..."}]}}
//
// Addresses that start with "/" are joined to the promotion host from the stored settings, so
// no server is built in; without a host they read as empty. Absolute addresses stay as written.
// Value type; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace ostrel::sdk {

inline constexpr std::string_view kPromotionRulesFile = "promotion.json";
// Far above rules with a few dozen pictures, videos and games; a larger file is damaged.
inline constexpr size_t kMaxRulesBytes = size_t{4} << 20;
// Stored-settings text: scheme and host (and port) of the promotion content, "https://cdn.example".
inline constexpr std::string_view kPromotionHostKey = "sdk.promotion.host";

struct PromotedFile {
  std::string url;  // resolved
  std::string md5;
  std::string Joined() const { return url.empty() ? std::string() : url + "&" + md5; }  // "url&md5"
};

struct PromotedVideo {
  PromotedFile file;
  std::string link, title, packageName;
};

struct PromotedGame {
  std::string title, packageName, link;
};

struct PromotionRules {
  bool splashLoadEnable = false;
  bool splashShowEnable = false;
  std::string splashPackage;
  std::string clickLink;
  int stayTime = 0;
  int showInterval = 0;
  int maxShowTimes = 0;
  int buttonMarginBottom = 0;
  std::vector<std::pair<int, PromotedFile>> splashImages;  // by screen width
  PromotedFile button;
  int sqcardEnable = 0;
  int playerIntervalTimes = 0;
  std::vector<PromotedVideo> videos;
  std::vector<PromotedGame> games;

  // Parses rules text; a malformed file logs a warning and gives the built-in answers.
  static PromotionRules Parse(std::string_view text, std::string_view source, std::string_view host);
  // The text of the file that applies now (data folder, then package default), with its path;
  // empty when there is none. A data-folder file over kMaxRulesBytes is not read: a warning, and
  // empty text with its path (the built-in answers).
  static std::pair<std::string, std::string> ReadSource();

  // The splash picture for a screen `width` pixels wide: the narrowest at least that wide, else
  // the widest. "url&md5", or "" when there is none.
  std::string SplashImageFor(int width) const;
  // The card service's list: a JSON array of {video_url, pkg_url, text_title, package_name}, or
  // "" when there are no videos.
  std::string SqcardInfo() const;
};

}  // namespace ostrel::sdk
