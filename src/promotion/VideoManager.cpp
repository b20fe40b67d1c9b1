/*
 * Keeps the downloaded videos in step with the card service's list. GetVideo is the centre: it
 * reads the list, refills the tables keyed by MD5, compares them with the folder, removes videos
 * no longer listed and starts the missing downloads, whose callback adds the finished file to
 * VideoPath. Init runs by itself on the first GetEnable, so GetVideo needs no call before it.
 * FileLost and the service's listener both lead back to GetVideo. The state is static and has no
 * lock, so the calls must stay on one thread.
 */
#include "promotion/VideoManager.h"

#include <algorithm>

#include "ads/GameCenterLoom.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Hash.h"
#include "promotion/DownLoadManager.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/LocalVideoInfo.h"
#include "promotion/SqcardCloudInter.h"
#include "promotion/Utils.h"
#include "promotion/VideoData.h"

using namespace ostrel;
using ::GameCenter::Util::DownLoadManager;
using ::GameCenter::Util::DownloadTask;
using ::GameCenter::Util::GameCenterAndroidUtil;
using ::GameCenter::Util::Utils;

namespace GameCenter::Video {

std::vector<std::pair<std::string, std::string>> VideoManager::VideoPath;
std::vector<VideoMessage> VideoManager::VideoMessages;
std::map<std::string, std::string> VideoManager::links;
std::map<std::string, std::string> VideoManager::titles;
std::map<std::string, std::string> VideoManager::packages;
int VideoManager::PlayerIntervalTimes = 0;
std::map<std::string, std::string> VideoManager::videoLinks;
java::Class VideoManager::SqcardCloudV5;
std::string VideoManager::_path;
bool VideoManager::_isInit = false;

namespace {
// Keys become file names: only a plain lowercase MD5 may.
bool IsMd5Key(std::string_view key) {
  // A "/" or a dot in a key would change the path built from it or break the cut at the first dot
  // in GetVideo.
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}
}  // namespace

void VideoManager::Init() {
  // The service answers on its own thread; its answers need the dispatcher ready on this one.
  ::GameCenter::Util::Loom::Init();
  SqcardCloudV5 = java::Class::Find(AndroidObjectName);
  SqcardCloudV5.CallStatic("init", GameCenterAndroidUtil::CurrentActivity().object());
  SqcardCloudV5.CallStatic("setSqcardCloudInterListener", SqcardCloudInter::NewProxy());
  // Ends in "/" because file paths are made by plain joining, as in _path + key + ".mp4".
  _path = Files::DataPath("Videos") + "/";
  Files::MakeDirs(_path);
  PlayerIntervalTimes = SqcardCloudV5.CallStatic("getPlayerIntervalTimes").AsInt();
  videoLinks.clear();
  links.clear();
  titles.clear();
  VideoPath.clear();
  packages.clear();
  VideoMessages.clear();
  // Installed games are filtered out only here; GetVideo refills the other tables but leaves
  // VideoMessages alone.
  for (VideoMessage& m : LocalVideoInfo::Load("VideoInfo").Videos)
    if (!GameCenterAndroidUtil::IsInstalled(m.packageName)) VideoMessages.push_back(std::move(m));
  // Set last, so an exception above leaves it false and the next GetEnable runs Init again.
  _isInit = true;
}

bool VideoManager::GetEnable() {
  if (!_isInit) Init();
  return SqcardCloudV5.CallStatic("getSqcardEnable").AsInt() == 1;
}

void VideoManager::Reset() {
  VideoPath.clear();
  VideoMessages.clear();
  links.clear();
  titles.clear();
  packages.clear();
  videoLinks.clear();
  PlayerIntervalTimes = 0;
  SqcardCloudV5 = {};
  _path.clear();
  _isInit = false;
}

// The pointer leads into VideoPath, so it must not be kept across a call that adds to or clears
// that table.
const std::string* VideoManager::FindVideoPath(const std::string& key) {
  for (const auto& [k, file] : VideoPath)
    if (k == key) return &file;
  return nullptr;
}

void VideoManager::AddVideoPath(const std::string& key, const std::string& file) {
  // The folder scan and a download's callback can both report the same key; the first entry keeps
  // its place in the rotation.
  if (FindVideoPath(key)) return;
  VideoPath.emplace_back(key, file);
  FileMd5::Known(file);  // hashed in the background before its first play
}

void VideoManager::GetVideo() {
  if (!GetEnable()) return;
  java::Value reply = SqcardCloudV5.CallStatic(
      "getSqcardInfo", GameCenterAndroidUtil::CurrentActivity().object(), App::PackageName(), App::Version());
  const std::string info = reply.IsNull() ? std::string() : reply.AsString();
  // Only a well-formed list decides what is kept: a garbled one leaves tables and files alone.
  std::optional<std::vector<VideoData>> listed;
  if (!info.empty()) {
    listed = Utils::TryFromJson<VideoData>(info);
    if (!listed) return;
  }
  videoLinks.clear();
  links.clear();
  titles.clear();
  VideoPath.clear();
  packages.clear();
  // With no list at all the tables are now empty, but returning before the folder scan keeps the
  // files. An empty array goes on instead and has the .mp4 files removed.
  if (!listed) return;

  std::vector<std::string> toFetch;
  for (const VideoData& video : *listed) {
    // "u&m" gives the URL "u" and the key "m". Without a "&" the URL is the whole text and the key
    // is empty, which IsMd5Key refuses.
    const size_t amp = video.video_url.find('&');
    const std::string url = video.video_url.substr(0, amp);
    const std::string key = amp == std::string::npos ? std::string() : video.video_url.substr(amp + 1);
    if (!IsMd5Key(key)) {
      Log::Warn("video card: skipping a video whose key \"" + key + "\" is not a lowercase MD5");
      continue;
    }
    // The first record of a key wins; a repeat would put the same file into toFetch twice.
    if (videoLinks.count(key)) continue;
    toFetch.push_back(key);
    videoLinks[key] = url;
    links[key] = video.pkg_url;
    titles[key] = video.text_title;
    packages[key] = video.package_name;
  }

  for (const std::string& name : Files::ListDir(_path)) {
    const std::string key = name.substr(0, name.find('.'));
    const std::string file = _path + name;
    if (name.ends_with(".part")) {
      // Left by a transfer that was killed; a running one keeps its own.
      if (!DownLoadManager::IsDownloading(_path + key + ".mp4")) Files::Remove(file);
      continue;
    }
    if (!name.ends_with(".mp4")) continue;
    if (videoLinks.count(key)) {
      AddVideoPath(key, file);
      // What is left in toFetch after the scan has no finished file and is downloaded below.
      std::erase(toFetch, key);
    } else {
      Files::Remove(file);
    }
  }

  for (const std::string& key : toFetch) LoadVideo(key, videoLinks[key]);
}

void VideoManager::LoadVideo(const std::string& name, const std::string& url) {
  const std::string file = _path + name + ".mp4";
  // Play and the service's notices refresh often; one transfer per file is enough.
  if (DownLoadManager::IsDownloading(file)) return;
  // The key doubles as the expected MD5. The callback captures copies of name and file, as it may
  // run after this call has returned.
  DownLoadManager::GetInstance().DownLoadFile(std::make_shared<DownloadTask>(
      file, url, name, [name, file](DownloadTask&) { AddVideoPath(name, file); }));
}

void VideoManager::FileLost(const std::string& key) {
  // The file has to go before GetVideo scans the folder, or it would be listed again instead of
  // fetched.
  if (const std::string* file = FindVideoPath(key)) Files::Remove(*file);
  videoLinks.erase(key);
  links.erase(key);
  titles.erase(key);
  packages.erase(key);
  GetVideo();
}

}  // namespace GameCenter::Video
