/*
 * Runs the splash as a row of gates followed by a timed show. On creation, Decide reads the rules
 * from a Java class, queues missing pictures and tests consent, install age, interval and show
 * count; a refusal or an exception leads to Skip, which goes to scene 1. Otherwise OnStart loads
 * scene 1 in the background with its activation held back, starts the countdown and records the
 * show. The countdown's end, the skip button and a tap on the picture each release the waiting
 * scene through AllowNextScene.
 */
#include "promotion/SplashManager.h"

#include <chrono>

#include "analytics/QuillfinSDK.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Settings.h"
#include "platform/Texture.h"
#include "promotion/ClickHelper.h"
#include "promotion/DownLoadManager.h"
#include "promotion/GameCenterAndroidUtil.h"
#include "promotion/InvariantTime.h"
#include "promotion/VideoManager.h"

using namespace ostrel;
using ::GameCenter::Util::ClickHelper;
using ::GameCenter::Util::DownLoadManager;
using ::GameCenter::Util::DownloadTask;
using ::GameCenter::Util::GameCenterAndroidUtil;

namespace GameCenter::Splash {

namespace {
using Clock = std::chrono::system_clock;

// "url&md5": the parts at every "&"; a text without one is an error of the rules.
std::pair<std::string, std::string> SplitUrl(const std::string& text) {
  const size_t amp = text.find('&');
  if (amp == std::string::npos) throw std::runtime_error("no \"&\" in \"" + text + "\"");
  // For "u&m&x", amp is 1 and end is 3, so the second part takes 3 - 1 - 1 = 1 character, "m".
  // Without a second "&", end is npos and serves as the length, so the part runs to the end of the
  // text.
  const size_t end = text.find('&', amp + 1);
  return {text.substr(0, amp), text.substr(amp + 1, end == std::string::npos ? end : end - amp - 1)};
}
}  // namespace

java::Value SplashManager::Read(std::string_view method) const {
  return _splashCloudControl.CallStatic(method);
}

// A null reply throws instead of passing for a text, which ends Decide and so skips the splash.
std::string SplashManager::ReadText(std::string_view method) const {
  java::Value v = Read(method);
  if (v.IsNull()) throw std::runtime_error(std::string(method) + " gave null");
  return v.AsString();
}

// Repeats the null check of ReadText because this call carries an argument, the screen width,
// which Read cannot pass on.
std::string SplashManager::SplashImageUrl() const {
  java::Value v = _splashCloudControl.CallStatic("splashImageUrl", Input::screenSize().x);
  if (v.IsNull()) throw std::runtime_error("splashImageUrl gave null");
  return v.AsString();
}
std::string SplashManager::ButtonImageUrl() const {
  return ReadText("buttonImageUrl");
}
bool SplashManager::GetSplashLoadEnable() const {
  return Read("getSplashLoadEnable").AsBool();
}
bool SplashManager::GetSplashShowEnable() const {
  return Read("getSplashShowEnable").AsBool();
}
std::string SplashManager::GetPackageName() const {
  return Read("getPackageName").AsString();
}
int SplashManager::GetStayTime() const {
  return Read("getStayTime").AsInt();
}
int SplashManager::GetShowInterval() const {
  return Read("getShowInterval").AsInt();
}
int SplashManager::GetMaxShowTimes() const {
  return Read("getMaxShowTimes").AsInt();
}
int SplashManager::GetButtonMarginBottom() const {
  return Read("getButtonMarginBottom").AsInt();
}
std::string SplashManager::GetClickLink() const {
  return Read("getClickLink").AsString();
}

void SplashManager::OnCreate() {
  bool show = false;
  try {
    // show is still false if Decide throws, so an exception and a plain refusal both end in Skip.
    show = Decide();
  } catch (const std::exception& e) {
    // A broken rule or a missing library never holds the app on the splash. No rules at all is
    // the usual case, hence no warning.
    Log::Info(std::string("splash: not shown (") + e.what() + ")");
  }
  if (!show) Skip();
}

void SplashManager::Skip() {
  // Loads directly, while LoadMainScene holds the scene back until AllowNextScene.
  Scenes::Load(1);
  // A skipped start is not a show: no impression, no count, no show time.
  SetEnabled(false);
}

bool SplashManager::Decide() {
  // Must be set before any getter runs, since they all call through this member.
  _splashCloudControl = java::Class::Find(SplashCloudControlName);
  if (!_splashCloudControl) throw std::runtime_error("no splash cloud control");
  _splashName = Files::DataPath("splash.png");
  _buttonName = Files::DataPath("button.png");
  // Both rules are split before anything else happens, so a button rule that is null or lacks its
  // "&" stops the splash picture as well.
  const auto [splashUrl, splashMd5] = SplitUrl(SplashImageUrl());
  const auto [buttonUrl, buttonMd5] = SplitUrl(ButtonImageUrl());

  // Queued ahead of the gates below, so a start that they refuse still fetches the pictures.
  // Nothing is fetched for a game that is already installed.
  if (GetSplashLoadEnable() && !GameCenterAndroidUtil::IsInstalled(GetPackageName())) {
    if (!DownLoadManager::FileExists(_splashName, splashMd5)) {
      // Not cleared again, so this start refuses the show further down even if the transfer has
      // finished by then.
      _splashImageIsDownloading = true;
      DownloadPicture(_splashName, splashUrl);
    }
    if (!DownLoadManager::FileExists(_buttonName, buttonMd5)) DownloadPicture(_buttonName, buttonUrl);
  }

  ::GameCenter::Video::VideoManager::GetVideo();

  // The library is consulted only while the key is absent. Outside Europe, or with agreement, the
  // key is stored and later starts pass without asking; a refusal stores nothing, so the next
  // start asks again.
  if (!Settings::HasKey(GdprKey)) {
    if (QuillfinSDK::IsEurope() && !QuillfinSDK::IsPersonalizedAdAgree()) return false;
    Settings::SetInt(GdprKey, 1);
  }

  const auto now = Clock::now();
  // With newUserProtectionNumber at 1, an install 23 hours old is refused and one exactly 24 hours
  // old passes.
  if (now - GameCenterAndroidUtil::GetFirstInstallTime() < std::chrono::hours(24 * newUserProtectionNumber))
    return false;

  // C_Countdown uses this member up second by second. A value below 1 refuses the show, so a
  // countdown begins with at least one second.
  _stayTime = GetStayTime();
  if (!GetSplashShowEnable() || _stayTime < 1) return false;

  const int interval = GetShowInterval();
  // Stays empty when no time is stored or the stored text cannot be parsed; the interval and the
  // change of day are then not tested.
  std::optional<InvariantTime::TimePoint> last;
  if (Settings::HasKey(SplashLastShowTimeKey)) {
    const std::string stored = Settings::GetString(SplashLastShowTimeKey);
    last = InvariantTime::Parse(stored);
    if (!last) {
      // Nothing would ever rewrite it: forget it, and the count of a day that cannot be known.
      Log::Warn("splash: forgetting the unreadable last show time \"" + stored + "\"");
      Settings::DeleteKey(SplashLastShowTimeKey);
      Settings::SetInt(SplashShowTimesKey, 0);
    }
  }
  if (last) {
    // An interval below 1 turns this gate off. With 30, a show 29 minutes ago refuses and one
    // exactly 30 minutes ago passes.
    if (interval >= 1 && now - *last < std::chrono::minutes(interval)) return false;
    // Only the day of the month is compared.
    if (InvariantTime::DayOfMonth(now) != InvariantTime::DayOfMonth(*last))
      Settings::SetInt(SplashShowTimesKey, 0);
  }

  // A limit below 1 means no limit. With 3, stored counts of 0 to 2 pass and 3 refuses. The reset
  // above has to come first, or yesterday's count would block today's first show.
  const int maxShows = GetMaxShowTimes();
  if (maxShows >= 1 && Settings::GetInt(SplashShowTimesKey, 0) >= maxShows) return false;

  // Logged once the rules allow a show but before the picture is checked, so it can occur without
  // the _30002 that OnStart logs.
  ClickHelper::LogEvent(ClickHelper::_30001, std::nullopt, GetPackageName(), std::nullopt);

  if (_splashImageIsDownloading) return false;
  // The MD5 comes from the current rule, so a file left over from an earlier picture does not
  // count.
  if (!DownLoadManager::FileExists(_splashName, splashMd5)) return false;

  // A picture that passes its check but does not decode counts as missing: a blank splash is no show.
  std::shared_ptr<Texture> splash = Texture::FromImageFile(_splashName);
  if (!splash) {
    Log::Warn("splash: " + _splashName + " is not a picture");
    return false;
  }
  // Applied here rather than through C_LoadImage, because Decide has to know that the picture
  // decoded before it answers true.
  ApplyImage(*SplashImage, std::move(splash), false);
  if (auto* button = SplashImage->gameObject().GetComponent<Button>())
    button->AddListener([this] { OnClick(); });
  // The button picture is optional: without a file that matches its MD5 the button is hidden and
  // the splash still shows.
  if (DownLoadManager::FileExists(_buttonName, buttonMd5)) {
    ButtomImage->GetComponent<RectTransform>()->anchoredPosition = {
        0, static_cast<float>(GetButtonMarginBottom())};
    StartRoutine(*this, C_LoadImage(ButtomImage, _buttonName, true));
  } else {
    ButtomImage->gameObject().SetActive(false);
  }
  return true;
}

void SplashManager::OnStart() {
  sponsoredText->SetText(App::ProductName() + " Family");
  ClickHelper::LogEvent(ClickHelper::_30002, std::nullopt, GetPackageName(), std::nullopt);
  // Has to come before the countdown: AllowNextScene does nothing while _async is empty, so a
  // release that came too early would be lost.
  LoadMainScene();
  StartRoutine(*this, C_Countdown());
  // Count and time are written at the start of the show, so a splash left early by the skip button
  // or a tap counts too. Decide reads both on the next start.
  Settings::SetInt(SplashShowTimesKey, Settings::GetInt(SplashShowTimesKey, 0) + 1);
  Settings::SetString(SplashLastShowTimeKey, InvariantTime::Format(Clock::now()));
}

void SplashManager::LoadMainScene() {
  _async = Scenes::LoadAsync(1);
  // The handle may be empty, hence the test here and in AllowNextScene.
  if (_async) _async->SetAllowSceneActivation(false);
}

void SplashManager::AllowNextScene() {
  if (_async) _async->SetAllowSceneActivation(true);
}

Routine SplashManager::C_Countdown() {
  Button* skip = nullptr;
  // Climbs from the text through its parents to the nearest button. If none is found, the
  // countdown runs without a way to skip.
  for (Transform* t = &CountdownText->transform(); t && !skip; t = t->parent())
    skip = t->gameObject().GetComponent<Button>();
  if (skip)
    skip->AddListener([this] {
      ClickHelper::LogEvent(ClickHelper::_30004, std::nullopt, GetPackageName(), std::nullopt);
      AllowNextScene();
    });
  // With a stay time of 2 the text goes "2", "1", "0" about a second apart, and the scene is
  // released together with the "0".
  while (true) {
    if (_stayTime <= 0) {
      CountdownText->SetText("0");
      AllowNextScene();
      co_return;
    }
    CountdownText->SetText(std::to_string(_stayTime));
    co_await WaitSeconds(1);
    --_stayTime;
  }
}

void SplashManager::OnClick() {
  const std::string link = GetClickLink();
  // Without a link a tap does nothing: no event is logged and the splash stays until the countdown
  // or the skip button ends it.
  if (link.empty()) return;
  const std::string package = GetPackageName();
  ClickHelper::LogEvent(ClickHelper::_30003, std::nullopt, package, std::nullopt);
  GameCenterAndroidUtil::OpenUrl(link);
  AllowNextScene();
  ClickHelper::RecordClickTime(package, 2);
}

// The task gets no callback, so the new file is first noticed by the MD5 check in Decide on a
// later start.
void SplashManager::DownloadPicture(const std::string& path, const std::string& url) {
  // No expected MD5: whatever is there is fetched again.
  DownLoadManager::GetInstance().DownLoadFile(std::make_shared<DownloadTask>(path, url, "", nullptr));
}

void SplashManager::SetImage(RawImage& image, const std::string& path, bool setNativeSize) {
  StartRoutine(*this, C_LoadImage(&image, path, setNativeSize));
}

// The path is taken by value so that the routine owns its copy, however late it runs.
Routine SplashManager::C_LoadImage(Ref<RawImage> image, std::string path, bool setNativeSize) {
  std::shared_ptr<Texture> texture = Texture::FromImageFile(path);
  // Covers a file that does not decode and an image that is gone by now; either way nothing on
  // screen is changed.
  if (!texture || !image) {
    Log::Warn("splash: cannot show " + path);
    co_return;
  }
  ApplyImage(*image, std::move(texture), setNativeSize);
  co_return;
}

void SplashManager::ApplyImage(RawImage& image, std::shared_ptr<Texture> texture, bool setNativeSize) {
  // Has to come before the move below, which leaves texture empty while width and height are still
  // needed here.
  if (setNativeSize)
    image.GetComponent<RectTransform>()->sizeDelta = {static_cast<float>(texture->width()),
                                                      static_cast<float>(texture->height())};
  image.texture = std::move(texture);
  image.SetVerticesDirty();
}

void SplashManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, SplashImage, ButtomImage, CountdownText, sponsoredText);
  out.Field("_splashName", Json(_splashName));
  out.Field("_buttonName", Json(_buttonName));
  out.Field("_splashImageIsDownloading", Json(_splashImageIsDownloading));
  out.Field("_stayTime", Json(_stayTime));
}

}  // namespace GameCenter::Splash
