// "promotion.json", the promotion library's rules. What the card service hands on from them (its
// video list) must read back as the same videos.
#include <climits>
#include <cstdlib>

#include "FuzzScratch.h"
#include "promotion/Utils.h"
#include "promotion/VideoData.h"
#include "sdk/promotion/PromotionRules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ostrel::sdk::PromotionRules;
  PromotionRules rules =
      PromotionRules::Parse(FuzzScratch::Text(data, size), "promotion.json", "http://127.0.0.1:8080/");
  volatile size_t total = 0;
  for (int width : {INT_MIN, -1, 0, 720, 1080, 1440, INT_MAX})
    total = total + rules.SplashImageFor(width).size();

  const std::string info = rules.SqcardInfo();
  const auto videos = GameCenter::Util::Utils::FromJson<GameCenter::Video::VideoData>(info);
  if (videos.size() != rules.videos.size()) std::abort();
  for (size_t i = 0; i < videos.size(); ++i) {
    if (videos[i].video_url != rules.videos[i].file.Joined()) std::abort();
    if (videos[i].text_title != rules.videos[i].title) std::abort();
    if (videos[i].package_name != rules.videos[i].packageName) std::abort();
  }
  return 0;
}
