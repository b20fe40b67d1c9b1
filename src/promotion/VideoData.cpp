/*
 * Turns one JSON record of the service's list into the strings that VideoManager::GetVideo sorts
 * into its tables.
 */
#include "promotion/VideoData.h"

namespace GameCenter::Video {

VideoData::VideoData(std::string video_url, std::string pkg_url, std::string text_title,
                     std::string package_name)
    : video_url(std::move(video_url)),
      pkg_url(std::move(pkg_url)),
      text_title(std::move(text_title)),
      package_name(std::move(package_name)) {}

// Members start empty, so a field that ReadField does not fill stays an empty string.
VideoData VideoData::FromJson(const ostrel::Json& json) {
  VideoData d;
  ostrel::ReadField(json, "video_url", d.video_url);
  ostrel::ReadField(json, "pkg_url", d.pkg_url);
  ostrel::ReadField(json, "text_title", d.text_title);
  ostrel::ReadField(json, "package_name", d.package_name);
  return d;
}

}  // namespace GameCenter::Video
