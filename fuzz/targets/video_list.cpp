// The video lists of the home screen's card: the card service's reply (a JSON array of videos) and
// the built-in list resource "VideoInfo"; the input is tried as both.
#include "FuzzScratch.h"
#include "promotion/LocalVideoInfo.h"
#include "promotion/Utils.h"
#include "promotion/VideoData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzScratch::Text(data, size);
  volatile size_t total = 0;
  for (const auto& video : GameCenter::Util::Utils::FromJson<GameCenter::Video::VideoData>(text))
    total = total + video.video_url.size() + video.package_name.size();

  FuzzScratch::Clear();
  FuzzScratch::WriteAsset("VideoInfo.json", text);
  GameCenter::Video::LocalVideoInfo info = GameCenter::Video::LocalVideoInfo::Load("VideoInfo");
  total = total + info.Videos.size();
  return 0;
}
