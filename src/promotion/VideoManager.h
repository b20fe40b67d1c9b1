#pragma once
// The video card's data: the card service connection, the downloaded videos (kept in the data
// folder's "Videos" under their MD5) with their links, titles and packages, and the built-in videos
// of games that are not installed. Main thread.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Java.h"
#include "promotion/VideoMessage.h"

namespace GameCenter::Video {

class VideoManager {
 public:
  // MD5 -> file path, in the order the files were found or arrived (the card rotates in this order).
  static std::vector<std::pair<std::string, std::string>> VideoPath;
  static std::vector<VideoMessage> VideoMessages;
  static std::map<std::string, std::string> links;
  static std::map<std::string, std::string> titles;
  static std::map<std::string, std::string> packages;
  static int PlayerIntervalTimes;
  static std::map<std::string, std::string> videoLinks;
  static ostrel::java::Class SqcardCloudV5;

  static void Init();
  static bool GetEnable();
  // Rebuilds the tables from the service and the folder; starts the missing downloads.
  static void GetVideo();
  // Drops a video whose file failed its check, removes the file so it is fetched again, and
  // rebuilds the tables.
  static void FileLost(const std::string& key);
  // Forgets the connection and the tables, as a fresh start of the app.
  static void Reset();

  static const std::string& path() { return _path; }
  // The path of a downloaded video, or null.
  static const std::string* FindVideoPath(const std::string& key);

 private:
  static constexpr std::string_view AndroidObjectName = "org.tarnhold.recommend.cloudv5.SqcardCloudV5";
  static void LoadVideo(const std::string& name, const std::string& url);
  static void AddVideoPath(const std::string& key, const std::string& file);

  static std::string _path;
  static bool _isInit;
};

}  // namespace GameCenter::Video
