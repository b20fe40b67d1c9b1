/*
 * Builds the loading screen in one pass: a camera, then a canvas filled from back to front, since
 * later siblings draw over earlier ones. The helpers add the clouds and the tower to the parent
 * they are given, and their movement runs on endless tweens. The progress bar and percent text go
 * last to JORVLoadScene, which sits on its own object outside the canvas.
 */
#include "content/LoadingScene.h"

#include "content/UiKit.h"
#include "flow/JORVLoadScene.h"
#include "platform/Camera.h"
#include "platform/Tween.h"

namespace ostrel {
namespace {

// A stack of storeys with the top one hanging from a swinging hook, echoing the game.
void BuildTowerMark(Transform& parent) {
  using namespace kit;
  SceneObject& mark = Rect(parent, "TowerMark", {{400, 600}, {0, 40}});
  Transform& t = mark.transform();
  const glm::vec2 storey{240, 160};
  Picture(t, "Ground", sprites::FloorIcon(0), {storey, {0, 0}, {0.5f, 0}, {0.5f, 0}});
  // Raised 150 for a storey height of 160, so the two storeys overlap by 10 units and leave no
  // gap.
  Picture(t, "Middle", sprites::FloorIcon(1), {storey, {0, 150}, {0.5f, 0}, {0.5f, 0}});

  // The hook's pivot is at the top, so turning it swings the hanging storey.
  SceneObject& hook = Rect(t, "Hook", {{240, 260}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  Picture(hook.transform(), "Rope", sprites::Blank(), {{8, 112}, {0, 0}, {0.5f, 1}, {0.5f, 1}},
          {0.25f, 0.3f, 0.45f, 1});
  // The storey fills the lower 160 of the hook's 260, so its top lies 100 down and the 112-long
  // rope runs 12 units behind it.
  Picture(hook.transform(), "Top", sprites::FloorIcon(2), {storey, {0, 0}, {0.5f, 0}, {0.5f, 0}});
  // Starting at -9 makes the yoyo to 9 swing evenly about the vertical; from 0 it would lean to
  // one side only.
  hook.transform().SetLocalEulerAngles({0, 0, -9});
  Tweens::LocalRotate(hook.transform(), glm::vec3(0, 0, 9), 1.1f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

void BuildClouds(Transform& parent) {
  using namespace kit;
  const struct {
    glm::vec2 pos, size;
    float drift, seconds;
  } clouds[] = {{{-300, 620}, {420, 180}, 120, 6},
                {{320, 420}, {360, 150}, -100, 7.5f},
                {{-120, -640}, {520, 200}, 90, 8}};
  int i = 0;
  for (const auto& c : clouds) {
    Image& cloud =
        Picture(parent, "Cloud" + std::to_string(++i), sprites::Glow(), {c.size, c.pos}, {1, 1, 1, 0.55f});
    Transform& ct = cloud.transform();
    // The drift is added to the starting position, so the second cloud moves 100 units left in 7.5
    // seconds and then returns.
    Tweens::LocalMove(ct, ct.localPosition() + glm::vec3(c.drift, 0, 0), c.seconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

}  // namespace

void BuildLoadingScene() {
  using namespace kit;
  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.4f, 0.7f, 0.98f, 1};

  SceneObject& canvas = MakeCanvas("Canvas");
  Transform& root = canvas.transform();
  Image& sky = Picture(root, "Sky", sprites::Sky(), {});
  sky.GetComponent<RectTransform>()->Stretch();
  BuildClouds(root);

  Label(root, "Title", "Ostrel", {{900, 200}, {0, -360}, {0.5f, 1}}, Headline(150));
  Label(root, "Subtitle", "Build the island, floor by floor", {{960, 80}, {0, -480}, {0.5f, 1}},
        Headline(46));
  BuildTowerMark(root);

  Slider& bar = Bar(root, "LoadingSlider", {{760, 64}, {0, 360}, {0.5f, 0}}, colors::kTrack, colors::kGold);
  bar.SetValue(0);
  Text& percent = Label(root, "SliderValue", "1%", {{300, 90}, {0, 460}, {0.5f, 0}}, Headline(64));
  Label(root, "Caption", "Loading", {{500, 70}, {0, 270}, {0.5f, 0}}, Headline(44));

  JORVLoadScene& loader = SceneObject::Create("JORVLoadScene").AddComponent<JORVLoadScene>();
  // Set after AddComponent returns, so code that runs while the loader is being added cannot use
  // these references.
  loader.loadingSlider = &bar;
  loader.sliderValue = &percent;
}

}  // namespace ostrel
