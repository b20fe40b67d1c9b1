#include "promotion/PlayerController.h"

#include "platform/Hash.h"
#include "promotion/ClickHelper.h"
#include "promotion/DownLoadManager.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/VideoManager.h"

using namespace ostrel;
using ::GameCenter::Util::ClickHelper;
using ::GameCenter::Util::DownLoadManager;
using ::GameCenter::Util::GameCenterAndroidUtil;

namespace GameCenter::Video {

int PlayerController::_playCount = 0;
int PlayerController::_currentCacheVideoIndex = 0;
int PlayerController::_currentLocalVideoIndex = 0;
int PlayerController::_leftCountToChangeUi = 0;
int PlayerController::_currentUiIndex = 0;
int PlayerController::_leftIntervalTimes = 0;

void PlayerController::ResetCounters() {
  _playCount = _currentCacheVideoIndex = _currentLocalVideoIndex = 0;
  _leftCountToChangeUi = _currentUiIndex = _leftIntervalTimes = 0;
}

void PlayerController::OnCreate() {
  Singleton::OnCreate();
  _videoFrameButton = GetComponent<Button>();
  if (_videoFrameButton) {
    _videoFrameButton->interactable = false;
    _videoFrameButton->AddListener([this] { OnClick(); });
  }
  if (!_currentUi && !UiFrames.empty()) _currentUi = UiFrames.front();
  _player = GetComponent<VideoPlayer>();
  if (_player)
    _player->AddPreparedHandler([this](VideoPlayer& player) {
      player.Play();
      if (VideoContent) VideoContent->SetActive(true);
    });
}

void PlayerController::Play() {
  VideoManager::GetVideo();
  // A downloaded video is checked against its name before it plays: a long clip is hashed in the
  // background first, and this play waits for it.
  if (_leftIntervalTimes <= 0 && !VideoManager::VideoPath.empty()) {
    const std::string& file =
        VideoManager::VideoPath[_currentCacheVideoIndex % VideoManager::VideoPath.size()].second;
    if (!FileMd5::Known(file)) {
      StartRoutine(*this, PlayOnceHashed(file));
      return;
    }
  }
  if (--_leftIntervalTimes >= 0 || !VideoManager::GetEnable()) return;

  ++_playCount;
  _videoClickedClickName.clear();
  _playVideoClickName.clear();
  packageName.clear();

  if (!VideoManager::VideoPath.empty()) {
    const auto [key, file] =
        VideoManager::VideoPath[_currentCacheVideoIndex % VideoManager::VideoPath.size()];
    ++_currentCacheVideoIndex;
    const size_t slash = file.find_last_of('/');
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!DownLoadManager::FileExists(file, name.substr(0, name.find('.')))) {
      StopPlay();
      VideoManager::FileLost(key);
      return;
    }
    _videoClickedClickName = ClickHelper::_20005;
    _playVideoClickName = ClickHelper::_20002;
    packageName = VideoManager::packages[key];
    _link = VideoManager::links[key];
    _title = VideoManager::titles[key];
    if (_player) _player->SetUrl(file);
  } else if (VideoManager::VideoMessages.empty()) {
    StopPlay();
    return;
  } else {
    _playVideoClickName = ClickHelper::_20003;
    _videoClickedClickName = ClickHelper::_20006;
    const VideoMessage& message =
        VideoManager::VideoMessages[_currentLocalVideoIndex % VideoManager::VideoMessages.size()];
    ++_currentLocalVideoIndex;
    _link = message.gpLink;
    _title = message.title;
    packageName = message.packageName;
    if (_player) _player->SetClip(message.video);
  }

  if (_videoFrameButton) _videoFrameButton->interactable = true;
  ChangeUi();
  if (_player) _player->Prepare();

  ClickHelper::LogEvent(ClickHelper::_20001, _title, packageName, std::nullopt);
  if (!_playVideoClickName.empty())
    ClickHelper::LogEvent(_playVideoClickName, _title, packageName, std::nullopt);
  _leftIntervalTimes = VideoManager::PlayerIntervalTimes;
}

Routine PlayerController::PlayOnceHashed(std::string file) {
  while (!FileMd5::Known(file)) co_await NextFrame{};
  Play();
}

void PlayerController::ChangeUi() {
  if (--_leftCountToChangeUi <= 0 && !UiFrames.empty()) {
    _leftCountToChangeUi = PlayCountToChangeUi;
    for (auto& frame : UiFrames)
      if (frame) frame->SetActive(false);
    _currentUi = UiFrames[_currentUiIndex % UiFrames.size()];
    ++_currentUiIndex;
  }
  if (!_currentUi) return;
  _currentUi->SetActive(true);
  _animator = _currentUi->GetComponentInChildren<Animator>(true);
  if (_animator) _animator->SetEnabled(true);
  if (Transform* title = _currentUi->transform().Find("Title"))
    if (auto* text = title->gameObject().GetComponent<Text>()) text->SetText(_title);
}

void PlayerController::StopPlay() {
  if (VideoContent) VideoContent->SetActive(false);
  if (_animator) _animator->SetEnabled(false);
  if (_player && _player->isPlaying()) _player->Stop();
  if (_videoFrameButton) _videoFrameButton->interactable = false;
}

void PlayerController::OnClick() {
  ClickHelper::LogEvent(ClickHelper::_20004, _title, packageName, std::nullopt);
  if (!_videoClickedClickName.empty())
    ClickHelper::LogEvent(_videoClickedClickName, _title, packageName, std::nullopt);
  GameCenterAndroidUtil::OpenUrl(_link);
  ClickHelper::RecordClickTime(packageName, 1);
}

void PlayerController::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, VideoContent);
  out.Field("PlayCountToChangeUi", Json(PlayCountToChangeUi));
  out.Field("_playCount", Json(_playCount));
  OSTREL_FIELDS(out, _currentUi);
  out.Field("_link", Json(_link));
  out.Field("_title", Json(_title));
  out.Field("packageName", Json(packageName));
  out.Field("_videoClickedClickName", Json(_videoClickedClickName));
  out.Field("_playVideoClickName", Json(_playVideoClickName));
  out.Field("_leftIntervalTimes", Json(_leftIntervalTimes));
}

}  // namespace GameCenter::Video
