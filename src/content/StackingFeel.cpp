#include "content/StackingFeel.h"

#include "content/UiKit.h"
#include "platform/App.h"
#include "stacking/LandingFeedback.h"

namespace ostrel {
namespace {
using namespace kit;

constexpr int kWords = 3;
constexpr int kPoints = 4;
constexpr int kSparks = 12;
// Every glyph the pieces show (the feedback asks for them before the first landing).
constexpr const char* kGlyphs = "PerfectGrNiClosMs!x+0123456789 BESTNewbt";

SceneObject* Path(Transform& canvas, const char* path) {
  Transform* t = canvas.Find(path);
  if (!t) Log::Warn(std::string("landing feedback: no ") + path + " on the canvas");
  return t ? &t->gameObject() : nullptr;
}

LandingFeedback::Piece MakeText(Transform& layer, const char* name, int fontSize, glm::vec4 color) {
  Text& text = Label(layer, name, "", {{1000, 220}, {0, 0}, {0, 0}}, {fontSize, color, colors::kOutline});
  SceneObject& o = text.gameObject();
  o.AddComponent<CanvasGroup>().blocksRaycasts = false;
  o.SetActive(false);
  return {o.GetComponent<RectTransform>(), &text};
}

LandingFeedback::Piece MakePicture(Transform& layer, const char* name, std::shared_ptr<Sprite> sprite,
                                   glm::vec2 size, glm::vec4 color) {
  Image& img = Picture(layer, name, std::move(sprite), {size, {0, 0}, {0, 0}}, color);
  img.gameObject().SetActive(false);
  return {img.GetComponent<RectTransform>(), &img};
}

// A tilted gold badge on a result dialog's frame, shown when the game beat the best score.
SceneObject& NewBestBadge(Transform& frame) {
  Image& badge = SlicedPicture(frame, "NewBest", sprites::Pill(), {{330, 96}, {-20, -150}, {1, 1}, {1, 0.5f}},
                               colors::kGold);
  badge.transform().SetLocalEulerAngles({0, 0, -10});
  Label(badge.transform(), "Label", "New best!", {{300, 80}, {0, 2}},
        {50, colors::kWhite, {0.6f, 0.3f, 0, 1}});
  badge.gameObject().SetActive(false);
  return badge.gameObject();
}
}  // namespace

void BuildLandingFeedback(Transform& canvas) {
  SceneObject* playing = Path(canvas, "PlayingPanel");
  if (!playing) return;
  // Right above the playing screen: over the game, under the result and pause dialogs.
  SceneObject& root = Fill(canvas, "LandingFeedback");
  root.transform().SetSiblingIndex(playing->transform().GetSiblingIndex() + 1);
  LandingFeedback& feel = root.AddComponent<LandingFeedback>();
  feel.layer = root.GetComponent<RectTransform>();
  Transform& layer = root.transform();

  for (int i = 0; i < kSparks; ++i)
    feel.sparks.push_back(MakePicture(layer, "Spark", sprites::Star(), {64, 64}, {1, 0.95f, 0.6f, 1}));
  feel.flash = MakePicture(layer, "PerfectFlash", sprites::Glow(), {300, 120}, colors::kWhite);
  for (int i = 0; i < kWords; ++i) feel.words.push_back(MakeText(layer, "PraiseWord", 120, colors::kWhite));
  for (int i = 0; i < kPoints; ++i) feel.points.push_back(MakeText(layer, "FlyingPoints", 76, colors::kGold));
  feel.glyphs = kGlyphs;
  feel.glyphSizes = {124, 106, 104, 92, 88, 76};

  // The counting score stands where the game's score stands, which stays as the true figure.
  if (SceneObject* score = Path(canvas, "PlayingPanel/ScoreCard/ScoreTxt")) {
    feel.scoreTxt = score->GetComponent<Text>();
    Text& shown = Label(score->transform().parent() ? *score->transform().parent() : canvas, "ShownScore",
                        "0", {{360, 110}, {0, -18}}, Headline(96));
    feel.shownScore = &shown;
    if (feel.scoreTxt) feel.scoreTxt->SetEnabled(false);
  }
  feel.bestTxt = &Label(playing->transform(), "BestTxt", "", {{380, 44}, {0, -238}, {0.5f, 1}},
                        {34, colors::kWhite, colors::kOutline});
  if (SceneObject* bar = Path(canvas, "PlayingPanel/ComboSlider"))
    feel.comboBar = bar->GetComponent<RectTransform>();

  feel.winPanel = Path(canvas, "WinPanel");
  feel.gameOverPanel = Path(canvas, "GameOverPanel");
  if (SceneObject* frame = Path(canvas, "WinPanel/Bg02")) feel.winNewBest = &NewBestBadge(frame->transform());
  if (SceneObject* frame = Path(canvas, "GameOverPanel/Bg02"))
    feel.gameOverNewBest = &NewBestBadge(frame->transform());

  // The revive button plays a video: an ad badge on its corner says so.
  if (SceneObject* revive = Path(canvas, "GameOverPanel/Bg02/Revive/ReviveButton")) {
    Image& badge = SlicedPicture(revive->transform(), "AdBadge", sprites::Pill(),
                                 {{120, 60}, {-6, -6}, {1, 1}, {0.5f, 0.5f}}, colors::kGold);
    Picture(badge.transform(), "Icon", sprites::IconSprite(Icon::Play), {{30, 30}, {-28, 0}}, colors::kInk);
    Label(badge.transform(), "Label", "AD", {{60, 44}, {14, 2}}, OnPanel(34, colors::kInk));
  }
}

}  // namespace ostrel
