// The splash scene of build index 0: a full-screen promotional picture that is also a button, the
// button picture over it, a skip button with the countdown, and the sponsor line. Whether any of
// it is seen is up to the splash manager; without a picture to show it goes straight on.
#include "content/SplashScene.h"

#include "content/UiKit.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "promotion/SplashManager.h"

namespace ostrel {

void BuildSplashScene() {
  using namespace kit;
  SceneObject& canvas = MakeCanvas("Canvas");
  Transform& root = canvas.transform();
  Image& sky = Picture(root, "Background", sprites::Sky(), {});
  sky.GetComponent<RectTransform>()->Stretch();

  SceneObject& splash = Fill(root, "SplashImage");
  RawImage& picture = splash.AddComponent<RawImage>();
  splash.AddComponent<Button>().pressedScale = 1;

  // Bottom-centred: the manager sets its height above the bottom edge and its own pixel size.
  SceneObject& buttonPicture = Rect(root, "ButtomImage", {{600, 200}, {0, 0}, {0.5f, 0}, {0.5f, 0}});
  RawImage& buttonImage = buttonPicture.AddComponent<RawImage>();
  buttonImage.raycastTarget = false;  // a tap on it is a tap on the picture below

  Image& skip = SlicedPicture(root, "SkipButton", sprites::Pill(), {{220, 96}, {-40, -60}, {1, 1}, {1, 1}},
                              {0.05f, 0.07f, 0.15f, 0.6f});
  skip.raycastTarget = true;
  skip.gameObject().AddComponent<Button>();
  Label(skip.transform(), "SkipLabel", "Skip", {{110, 80}, {-40, 2}}, Headline(40));
  Text& countdown = Label(skip.transform(), "CountdownText", "", {{70, 80}, {62, 2}}, Headline(44));
  countdown.color = colors::kGold;

  Text& sponsor = Label(root, "SponsoredText", "", {{700, 70}, {40, 40}, {0, 0}, {0, 0}},
                        {36, colors::kWhite, colors::kOutline, FontStyle::Normal, TextAnchor::LowerLeft});

  auto& manager = SceneObject::Create("SplashManager").AddComponent<GameCenter::Splash::SplashManager>();
  manager.SplashImage = &picture;
  manager.ButtomImage = &buttonImage;
  manager.CountdownText = &countdown;
  manager.sponsoredText = &sponsor;
}

}  // namespace ostrel
