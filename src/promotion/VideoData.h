#pragma once
// One video of the card service's list.
#include <string>

#include "platform/Json.h"

namespace GameCenter::Video {

class VideoData {
 public:
  VideoData() = default;
  VideoData(std::string video_url, std::string pkg_url, std::string text_title, std::string package_name);
  static VideoData FromJson(const ostrel::Json& json);

  std::string video_url;  // download URL, "&", MD5 of the file
  std::string pkg_url;    // opened on a tap
  std::string text_title;
  std::string package_name;
};

}  // namespace GameCenter::Video
