/*
 * Builds the four screens of the stacking game on the main canvas, hidden at first, and wires them
 * to each other and to the game. Each builder makes a screen object, adds its panel component,
 * lays out pictures and texts and stores them in the fields of the panel or of its animation.
 * BuildStackingScreens runs the builders first and then joins what needs more than one screen: the
 * panels, the pause button and the pause key. The floor stack and the crane get their panels last,
 * through a link left in the context, which looks them up in the scene when it runs.
 */
#include "content/StackingScreens.h"

#include "ads/GameOverRevive.h"
#include "content/SceneLookup.h"
#include "content/UiKit.h"
#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "platform/Assert.h"
#include "platform/Tween.h"
#include "stacking/FloorManager.h"
#include "stacking/GameOverPanel.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/MenuPanel.h"
#include "stacking/PauseKey.h"
#include "stacking/PlayingPanel.h"
#include "stacking/PopulationBreakdown.h"
#include "stacking/ResultDialogAnim.h"
#include "stacking/WinPanel.h"

// Sections: [Helpers] [Playing screen] [Result dialogs] [Pause menu] [Wiring]

namespace ostrel {
namespace {
using namespace kit;

// [Helpers] -----------------------------------------------------------------------------------
void Pulse(Transform& t, float scale, float seconds) {
  // Goes to the target scale and back without end. `seconds` is one way, so the combo glow's 0.45
  // makes a full beat of 0.9 seconds.
  Tweens::Scale(t, glm::vec3(scale), seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

// Turns clockwise for ever at an even speed. A loop ends at 360 degrees and the next begins at 0,
// the same pose, so no jump shows; an ease other than linear would slow the turn once per loop.
// Each step writes the whole angle, so any other rotation set on t is lost.
void Spin(Transform& t, float secondsPerTurn) {
  // The tween is handed t's liveness, and the callback tests a Ref as well, so a step that comes
  // after the object is gone writes nothing.
  Ref<Transform> target(&t);
  Tweens::Value(
      0, 360, secondsPerTurn,
      [target](float degrees) {
        if (target) target->SetLocalEulerAngles({0, 0, -degrees});
      },
      t.liveness())
      .SetEase(Ease::Linear)
      .SetLoops(-1);
}

// A full-screen screen object, hidden until its panel shows it.
SceneObject& Screen(Transform& canvas, const char* name) {
  SceneObject& o = Fill(canvas, name);
  // The builders go on adding parts and filling fields after this, so a screen is fully wired
  // before it can first be shown.
  o.SetActive(false);
  return o;
}

// A title banner across the top edge of a dialog frame.
void Ribbon(Transform& frame, const char* text, glm::vec4 color, float width = 640) {
  SlicedPicture(frame, "Ribbon", sprites::ButtonFace(), {{width, 150}, {0, -8}, {0.5f, 1}}, color);
  Label(frame, "Title", text, {{width - 60, 110}, {0, -2}, {0.5f, 1}}, Headline(64));
}

// A caption and a value on a light strip, with a small picture on the left.
Text& InfoRow(Transform& frame, const char* name, const char* caption, std::shared_ptr<Sprite> picture,
              glm::vec2 pictureSize, glm::vec4 pictureColor, float y) {
  Image& strip = SlicedPicture(frame, name, sprites::Pill(), {{700, 124}, {0, y}}, {0.9f, 0.93f, 1, 1});
  Transform& t = strip.transform();
  Picture(t, "Icon", std::move(picture), {pictureSize, {-270, 0}}, pictureColor);
  Label(t, "Caption", caption, {{300, 80}, {-40, 0}},
        {44, colors::kInkSoft, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleLeft});
  // The value is the one part that changes later, so it alone is returned; it reads 0 until the
  // panel writes to it.
  return Label(t, "Value", "0", {{260, 100}, {200, 0}},
               {64, colors::kInk, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleRight});
}

// The tower's height and population, one row above the other.
void ResultRows(Transform& frame, float y, Ref<Text>& height, Ref<Text>& population) {
  // Writes straight into the panel's own Ref fields. The strips are 124 high and 140 apart, which
  // leaves 16 units between them: y = 10 in the win dialog puts the population row at -130.
  height = &InfoRow(frame, "HeightRow", "Height", sprites::FloorIcon(1), {96, 64}, colors::kWhite, y);
  // The population picture is a blue house, like the city's population badge.
  population = &InfoRow(frame, "PopulationRow", "Population", sprites::IconSprite(Icon::Home), {80, 80},
                        colors::kBlue, y - 140);
  // Under the caption, in small print: how the figure came about.
  Text& from = Label(*population->transform().parent(), "PopulationFrom", "", {{300, 40}, {-40, -40}},
                     {32, colors::kInkSoft, glm::vec4(0), FontStyle::Normal, TextAnchor::MiddleLeft});
  // The label starts empty and its text is left to this component. It shares the strip of the
  // population value and is placed through that value's parent, so `population` has to be set
  // before it.
  from.gameObject().AddComponent<PopulationBreakdown>();
}

// Two lists in step: entry i of both belongs to star i, counted from the left. The objects
// themselves belong to the row in the scene.
struct Stars {
  std::vector<Ref<Transform>> stars;
  std::vector<Ref<SceneObject>> effects;
};

// Three stars in an arc, the middle one larger and higher, each over its empty place.
Stars StarRow(Transform& frame, float y) {
  Stars out;
  SceneObject& row = Rect(frame, "Stars", {{720, 260}, {0, y}, {0.5f, 1}});
  const struct { float x, y, size; } places[] = {{-220, -20, 170}, {0, 20, 220}, {220, -20, 170}};
  for (int i = 0; i < 3; ++i) {
    const auto& p = places[i];
    const std::string n = std::to_string(i);
    // Slot, burst and star are made in this order because later siblings are drawn over earlier
    // ones. The burst is 1.7 times the star's size, 374 units behind the middle star of 220, so
    // that it shows round the edge.
    Picture(row.transform(), "StarSlot" + n, sprites::StarSlot(), {glm::vec2(p.size), {p.x, p.y}});
    Image& effect =
        Picture(row.transform(), "StarEffect" + n, sprites::Burst(), {glm::vec2(p.size * 1.7f), {p.x, p.y}});
    Spin(effect.transform(), 6);
    effect.gameObject().SetActive(false);
    Image& star = Picture(row.transform(), "Star" + n, sprites::Star(), {glm::vec2(p.size), {p.x, p.y}});
    // With the star at scale zero and its burst inactive, an untouched row shows three empty
    // slots. The result dialogs pass both lists to ResultDialogAnim.
    star.transform().SetLocalScale(glm::vec3(0));
    out.stars.push_back(&star.transform());
    out.effects.push_back(&effect.gameObject());
  }
  return out;
}

// Carries the two parts that the builder must pass on to whatever animates the dialog. Plain
// pointers will do, as they are used only while the screen is being built.
struct Dialog {
  Image* bg01 = nullptr;
  Transform* bg02 = nullptr;
};

// The dimming backdrop and the frame that pops in, with its cream card.
Dialog DialogFrame(Transform& screen, glm::vec2 size, float y = 40) {
  Dialog d;
  d.bg01 = &Backdrop(screen, "Bg01");
  // Alpha starts at 0, so the backdrop dims nothing until the component that receives bg01 raises
  // it.
  d.bg01->color = {0, 0, 0, 0};
  SceneObject& frame = Rect(screen, "Bg02", {size, {0, y}});
  // The card reaches 24 units past the frame on each side: 908 by 1008 for the win dialog's 860 by
  // 960. Rows and buttons are children of the frame, so they are placed by the smaller size and
  // move with bg02.
  SlicedPicture(frame.transform(), "Card", sprites::Panel(), {size + glm::vec2(48)}, colors::kCream);
  d.bg02 = &frame.transform();
  return d;
}

// [Playing screen] ----------------------------------------------------------------------------
// One template per picture: a column cell anchored at the column's bottom centre.
Prefab ColumnCell(const char* name, std::shared_ptr<Sprite> sprite) {
  // The sprite is captured as a shared pointer, which keeps it alive as long as the template. The
  // name is captured as a bare pointer, so it has to be a string literal or live just as long.
  return Prefab(name, [name, sprite]() -> SceneObject& {
    SceneObject& o = CreateUIObject(name, nullptr);
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->pivot = {0.5f, 0};
    Image& img = o.AddComponent<Image>();
    img.sprite = sprite;
    // The cells only show the tower, so they stay out of the hit test and a tap on them goes
    // through.
    img.raycastTarget = false;
    return o;
  });
}

// Hands the pause button back with the panel, because its listener also needs the pause menu,
// which is built later.
struct PlayingParts {
  PlayingPanel* panel = nullptr;
  Button* pause = nullptr;
};

PlayingParts BuildPlayingPanel(Transform& canvas) {
  SceneObject& screen = Screen(canvas, "PlayingPanel");
  PlayingPanel& panel = screen.AddComponent<PlayingPanel>();
  Transform& t = screen.transform();

  Button& pause =
      IconButton(t, "PauseButton", Icon::Pause, {{132, 132}, {40, -56}, {0, 1}, {0, 1}}, colors::kBlue);

  Image& card = SlicedPicture(t, "ScoreCard", sprites::Pill(), {{380, 170}, {0, -52}, {0.5f, 1}, {0.5f, 1}},
                              {0.1f, 0.14f, 0.3f, 0.42f});
  Label(card.transform(), "Caption", "SCORE", {{300, 50}, {0, 44}}, {36, colors::kGold, glm::vec4(0)});
  panel.scoreTxt = &Label(card.transform(), "ScoreTxt", "0", {{360, 110}, {0, -18}}, Headline(96));

  // Combo decorations: a warm glow behind the bar and a spinning star at its end, all below the
  // crane's rail, which crosses the screen 270..360 units from the top.
  Image& glow =
      Picture(t, "ComboGlow", sprites::Glow(), {{760, 170}, {0, -430}, {0.5f, 1}}, {1, 0.78f, 0.2f, 0.7f});
  Pulse(glow.transform(), 1.1f, 0.45f);
  // The glow, the bar and the star start inactive and the number starts at scale zero, so no combo
  // shows until the panel brings them up.
  glow.gameObject().SetActive(false);
  panel._comboUIEffect01 = &glow.gameObject();

  Slider& combo = Bar(t, "ComboSlider", {{560, 44}, {0, -430}, {0.5f, 1}}, colors::kTrack, colors::kGold);
  combo.gameObject().SetActive(false);
  panel.comboSlider = &combo;

  // The bar is 560 wide, so its left end is at -280; the star, 110 across and centred at -310,
  // covers that end.
  Image& comboStar = Picture(t, "ComboStar", sprites::Star(), {{110, 110}, {-310, -430}, {0.5f, 1}});
  Spin(comboStar.transform(), 2.5f);
  comboStar.gameObject().SetActive(false);
  panel._comboUIEffect02 = &comboStar.gameObject();

  Text& comboNum = Label(t, "ComboNumTxt", "X1", {{400, 150}, {0, -540}, {0.5f, 1}},
                         {120, colors::kGold, {0.55f, 0.25f, 0.02f, 1}});
  comboNum.transform().SetLocalScale(glm::vec3(0));
  panel.comboNumTxt = &comboNum;

  // The floor column, drawn half again as large as its cell size for the phone screen.
  SceneObject& column = Rect(t, "FloorColumn", {{100, 600}, {40, 320}, {0, 0}, {0, 0}});
  // The 100 by 600 column takes up 150 by 900 on the canvas. Everything placed under it is still
  // measured in the unscaled units.
  column.transform().SetLocalScale(glm::vec3(1.5f));
  Image& back = SlicedPicture(column.transform(), "FloorImagePos", sprites::Pill(),
                              {{100, 96}, {0, -32}, {0.5f, 0}, {0.5f, 0}}, {0.1f, 0.14f, 0.3f, 0.35f});
  panel.floorImagePos = back.GetComponent<RectTransform>();
  SceneObject& root = Rect(column.transform(), "FloorImageRoot", {{100, 96}, {0, 0}, {0.5f, 0}, {0.5f, 0}});
  panel.floorImageRoot = root.GetComponent<RectTransform>();
  Image& badge = Picture(back.transform(), "FloorBadge", sprites::Disc(),
                         {{64, 64}, {0, 4}, {0.5f, 1}, {0.5f, 0}}, colors::kOrange);
  panel.floorNumTxt = &Label(badge.transform(), "FloorNumTxt", "0", {{60, 40}, {0, 2}}, Headline(30));

  // Index j means the same picture in both lists, so they have to stay equally long and in the
  // same order.
  for (int j = 0; j < 3; ++j) {
    panel.floorImage.push_back(ColumnCell("FloorImage", sprites::FloorIcon(j)));
    panel.floorBgImage.push_back(ColumnCell("FloorBgImage", sprites::FloorSlot(j)));
  }
  return {&panel, &pause};
}

// [Result dialogs] ----------------------------------------------------------------------------
WinPanel& BuildWinPanel(Transform& canvas) {
  SceneObject& screen = Screen(canvas, "WinPanel");
  WinPanel& panel = screen.AddComponent<WinPanel>();
  ResultDialogAnim& anim = screen.AddComponent<ResultDialogAnim>();
  Dialog d = DialogFrame(screen.transform(), {860, 960});
  Transform& frame = *d.bg02;
  // It also ends a game lost without a revive, so the title fits a tower of any height.
  Ribbon(frame, "Tower Built!", colors::kOrange, 740);
  Stars stars = StarRow(frame, -250);
  ResultRows(frame, 10, panel._heightTxt, panel._populationTxt);
  Button& next = TextButton(frame, "ContinueButton", "Continue", Icon::Play,
                            {{520, 150}, {0, 120}, {0.5f, 0}}, colors::kGreen, 60);
  // The listener outlives this function, so it keeps a Ref by value and does nothing once the
  // panel is gone.
  Ref<WinPanel> self(&panel);
  next.AddListener([self] {
    if (self) self->OnContinueButtonClick();
  });

  // The parts are split: the panel got the two texts above, while the animation gets the backdrop,
  // the frame and the stars.
  anim.bg01 = d.bg01;
  anim.bg02 = d.bg02;
  anim.starList = stars.stars;
  anim.starEffectList = stars.effects;
  return panel;
}

GameOverPanel& BuildGameOverPanel(Transform& canvas) {
  SceneObject& screen = Screen(canvas, "GameOverPanel");
  GameOverPanel& panel = screen.AddComponent<GameOverPanel>();
  ResultDialogAnim& anim = screen.AddComponent<ResultDialogAnim>();
  Dialog d = DialogFrame(screen.transform(), {860, 1300}, 60);
  Transform& frame = *d.bg02;
  Ribbon(frame, "Game Over", colors::kPink);
  Stars stars = StarRow(frame, -240);

  Label(frame, "CompletedCaption", "Completed", {{500, 60}, {0, 250}}, OnPanel(44, colors::kInkSoft));
  panel._completedTxt =
      &Label(frame, "CompletedTxt", "0%", {{500, 130}, {0, 170}}, {110, colors::kOrange, glm::vec4(0)});
  ResultRows(frame, 40, panel._heightTxt, panel._populationTxt);

  // The revive offer: a video button inside the countdown ring.
  SceneObject& revive = Rect(frame, "Revive", {{300, 300}, {0, 320}, {0.5f, 0}});
  // The track has the size of the ring and lies under it, so the stretch that the countdown has
  // used up stays visible in a pale colour.
  Picture(revive.transform(), "RingTrack", sprites::Ring(), {{280, 280}}, {0.85f, 0.88f, 0.95f, 1});
  Image& ring = Picture(revive.transform(), "SliderImage", sprites::Ring(), {{280, 280}}, colors::kPink);
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillOrigin = 2;  // from twelve o'clock, running out clockwise
  ring.fillClockwise = true;
  panel._sliderImage = &ring;
  Ref<GameOverPanel> self(&panel);
  // This press goes to the revive code with the panel as its argument, not to a method of the
  // panel.
  IconButton(revive.transform(), "ReviveButton", Icon::Play, {{196, 196}}, colors::kPink).AddListener([self] {
    if (self) GameOverRevive::OnADButtonClick(*self);
  });
  Label(frame, "ReviveCaption", "Revive", {{400, 70}, {0, 130}, {0.5f, 0}}, OnPanel(48, colors::kPink));

  // A child of the screen and not of the frame, so it keeps its place and size while bg02 pops in.
  Button& decline = TextButton(screen.transform(), "ContinueButton", "No, thanks",
                               {{420, 120}, {0, 90}, {0.5f, 0}}, colors::kInkSoft, 48);
  decline.AddListener([self] {
    if (self) self->OnContinueButtonClick();
  });
  // Held back at first, so the dialog opens with the revive offer alone. The panel gets the object
  // and can switch it on.
  decline.gameObject().SetActive(false);
  panel.continueButtonObj = &decline.gameObject();

  anim.bg01 = d.bg01;
  anim.bg02 = d.bg02;
  anim.starList = stars.stars;
  anim.starEffectList = stars.effects;
  return panel;
}

// [Pause menu] --------------------------------------------------------------------------------
MenuPanel& BuildMenuPanel(Transform& canvas) {
  SceneObject& screen = Screen(canvas, "MenuPanel");
  MenuPanel& panel = screen.AddComponent<MenuPanel>();
  Dialog d = DialogFrame(screen.transform(), {760, 640});
  Transform& frame = *d.bg02;
  Ribbon(frame, "Paused", colors::kBlue, 520);
  Ref<MenuPanel> self(&panel);
  TextButton(frame, "ContinueButton", "Continue", Icon::Play, {{540, 150}, {0, 20}}, colors::kGreen, 60)
      .AddListener([self] {
        if (self) self->OnContinueButtonClick();
      });
  TextButton(frame, "HomeButton", "Home", Icon::Home, {{540, 150}, {0, -170}}, colors::kOrange, 60)
      .AddListener([self] {
        if (self) self->OnBackHomeButtonClick();
      });
  // There is no ResultDialogAnim on this screen, so the menu panel itself receives the backdrop
  // and the frame.
  panel.bg01 = d.bg01;
  panel.bg02 = d.bg02;
  return panel;
}

}  // namespace

// [Wiring] ------------------------------------------------------------------------------------
void BuildStackingScreens(MainSceneContext& ctx) {
  OSTREL_ASSERT_WIRED(ctx.canvas, "the stacking screens are built before the main canvas");
  // If the run goes on after the assertion, the screens are left out altogether: nothing is built
  // and no link is queued.
  if (!ctx.canvas) {
    Log::Error("stacking screens: the main scene has no canvas");
    return;
  }
  Transform& canvas = ctx.canvas->transform();
  PlayingParts playing = BuildPlayingPanel(canvas);
  WinPanel& win = BuildWinPanel(canvas);
  GameOverPanel& gameOver = BuildGameOverPanel(canvas);
  MenuPanel& menu = BuildMenuPanel(canvas);
  // These links come after all four builders because they join finished panels: the game over
  // panel can pass a lost game on to the win panel, and the menu can reach the game over panel.
  gameOver.winPanel = &win;
  menu._gameOverPanel = &gameOver;

  // The pause button opens the menu, pauses the game and hides the playing screen.
  Ref<PlayingPanel> playingRef(playing.panel);
  Ref<MenuPanel> menuRef(&menu);
  playing.pause->AddListener([playingRef, menuRef] {
    // A floor in the air or the camera on its way back after a revive would go on behind the
    // menu: pausing waits until a floor hangs on the crane again.
    if (auto* crane = JORVPlayerController::Instance(); crane && !crane->isClick()) return;
    // With no crane in the scene, the check above does not hold the pause back. The three steps
    // are tested one by one, so a missing game manager still leaves the menu open and the playing
    // screen hidden.
    if (menuRef) menuRef->Show();
    if (auto* game = Z_GameManager::Instance()) game->_gameState = GameState::Pause;
    if (playingRef) playingRef->Hide();
  });

  // The key sits on an object of its own under the canvas, because the playing screen and the menu
  // are hidden in turn and neither could carry it all the time.
  PauseKey& key = Fill(canvas, "PauseKey").AddComponent<PauseKey>();
  key.pauseButton = playing.pause;
  // Found by path, so the names of the panel, the frame and the button are part of the wiring:
  // renaming one leaves the key without its continue button. The path starts at MenuPanel because
  // the win and game over screens have a ContinueButton too.
  Transform* resume = canvas.Find("MenuPanel/Bg02/ContinueButton");
  OSTREL_ASSERT_WIRED(resume, "the menu panel has no continue button");
  if (resume) key.continueButton = resume->gameObject().GetComponent<Button>();

  Ref<WinPanel> winRef(&win);
  Ref<GameOverPanel> gameOverRef(&gameOver);
  // The scene is searched when the link runs, not now, so the floor stack and the crane may be
  // built after these screens. The lambda copies the Refs and does not touch ctx, which may be
  // gone by then.
  ctx.links.push_back([playingRef, winRef, gameOverRef](MainSceneContext&) {
    if (auto* stack = FindInScene<FloorManager>()) {
      stack->_playingPanel = playingRef;
      stack->_winPanel = winRef;
      stack->_gameOverPanel = gameOverRef;
    } else {
      Log::Warn("stacking screens: no FloorManager in the scene to show them");
    }
    // A missing crane is passed over in silence. The warning is kept for the floor stack, which is
    // the one that gets the win and game over panels.
    if (auto* crane = FindInScene<JORVPlayerController>()) crane->_playingPanel = playingRef;
  });
}

}  // namespace ostrel
