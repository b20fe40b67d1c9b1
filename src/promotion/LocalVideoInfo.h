#pragma once
// The list of built-in card videos, the package resource "VideoInfo".
#include <vector>

#include "promotion/VideoMessage.h"

namespace GameCenter::Video {

class LocalVideoInfo {
 public:
  // An unreadable or missing resource logs a warning and lists no videos.
  static LocalVideoInfo Load(std::string_view path);

  std::vector<VideoMessage> Videos;
};

}  // namespace GameCenter::Video
