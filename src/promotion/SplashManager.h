#pragma once
// The splash scene's logic: decides from the promotion library's splash rules and the stored show
// counters whether to show a promotional picture (with its button picture, countdown and skip
// button) or to go straight on to the loading scene, and starts the picture downloads that a later
// start may show.
#include <memory>
#include <optional>
#include <string>

#include "platform/Java.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Scenes.h"
#include "platform/UI.h"

namespace GameCenter::Splash {

class SplashManager : public ostrel::Component {
 public:
  ostrel::Ref<ostrel::RawImage> SplashImage;  // its object also carries the picture's button
  ostrel::Ref<ostrel::RawImage> ButtomImage;
  ostrel::Ref<ostrel::Text> CountdownText;  // under the skip button
  ostrel::Ref<ostrel::Text> sponsoredText;

  void OnCreate() override;
  void OnStart() override;
  std::string_view TypeName() const override { return "SplashManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  void DownloadPicture(const std::string& path, const std::string& url);
  void SetImage(ostrel::RawImage& image, const std::string& path, bool setNativeSize);
  void LoadMainScene();
  void OnClick();

  std::string SplashImageUrl() const;
  std::string ButtonImageUrl() const;
  bool GetSplashLoadEnable() const;
  bool GetSplashShowEnable() const;
  std::string GetPackageName() const;
  int GetStayTime() const;
  int GetShowInterval() const;
  int GetMaxShowTimes() const;
  int GetButtonMarginBottom() const;
  std::string GetClickLink() const;

  const std::shared_ptr<ostrel::SceneLoad>& async() const { return _async; }
  int stayTime() const { return _stayTime; }

 private:
  static constexpr std::string_view SplashCloudControlName =
      "org.tarnhold.recommend.cloudv5.SplashCloudControl";
  static constexpr std::string_view SplashShowTimesKey = "splash_show_times";
  static constexpr std::string_view SplashLastShowTimeKey = "splash_last_show_time";
  static constexpr std::string_view GdprKey = "agree_gdpr";
  static constexpr int newUserProtectionNumber = 1;

  // True when the splash is shown; false when this start goes straight on.
  bool Decide();
  void Skip();
  void AllowNextScene();
  ostrel::Routine C_LoadImage(ostrel::Ref<ostrel::RawImage> image, std::string path, bool setNativeSize);
  ostrel::Routine C_Countdown();
  static void ApplyImage(ostrel::RawImage& image, std::shared_ptr<ostrel::Texture> texture,
                         bool setNativeSize);
  ostrel::java::Value Read(std::string_view method) const;
  std::string ReadText(std::string_view method) const;

  std::string _splashName = "splash.png";
  std::string _buttonName = "button.png";
  bool _splashImageIsDownloading = false;
  std::shared_ptr<ostrel::SceneLoad> _async;
  int _stayTime = 0;
  ostrel::java::Class _splashCloudControl;
};

}  // namespace GameCenter::Splash
