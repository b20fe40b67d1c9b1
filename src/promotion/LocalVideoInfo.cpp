#include "promotion/LocalVideoInfo.h"

#include "platform/App.h"
#include "platform/Files.h"

namespace GameCenter::Video {

LocalVideoInfo LocalVideoInfo::Load(std::string_view path) {
  LocalVideoInfo info;
  auto text = ostrel::Files::LoadResourceText(path);
  std::string error = "missing";
  auto json = text ? ostrel::Json::Parse(*text, &error) : std::nullopt;
  if (!json || !json->IsObject()) {
    ostrel::Log::Warn("video card: resource " + std::string(path) + " unreadable (" + error +
                      "); no built-in videos");
    return info;
  }
  ostrel::ReadRecords((*json), "Videos", info.Videos);
  std::erase_if(info.Videos, [](const VideoMessage& m) { return !m.video; });
  return info;
}

}  // namespace GameCenter::Video
