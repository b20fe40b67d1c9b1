#pragma once
// A built-in video of the card: a clip packaged with the game and the game it promotes.
#include <memory>
#include <string>

#include "platform/Json.h"
#include "platform/Video.h"

namespace GameCenter::Video {

class VideoMessage {
 public:
  // {"video": "Videos/promo_skyline.mp4", "gpLink": ..., "title": ..., "packageName": ...}; the clip
  // path is relative to the package assets.
  static VideoMessage FromJson(const ostrel::Json& json);

  std::shared_ptr<ostrel::VideoClip> video;
  std::string gpLink;
  std::string title;
  std::string packageName;
};

}  // namespace GameCenter::Video
