/*
 * Builds a built-in video's record from JSON, loading its clip from the app package by name.
 */
#include "promotion/VideoMessage.h"

namespace GameCenter::Video {

VideoMessage VideoMessage::FromJson(const ostrel::Json& json) {
  VideoMessage m;
  const std::string clip = json["video"].AsString();
  // Without a clip name, video stays as it was constructed and nothing is loaded.
  if (!clip.empty()) m.video = ostrel::VideoClip::FromPackage(clip);
  ostrel::ReadField(json, "gpLink", m.gpLink);
  ostrel::ReadField(json, "title", m.title);
  ostrel::ReadField(json, "packageName", m.packageName);
  return m;
}

}  // namespace GameCenter::Video
