#pragma once
// What the player sees answer each landing of a stacking game, beside the game's own effects: the
// praise word, the flying "+N" points and the score counting up to them, the camera punch, the
// perfect flash with its ring of sparks, the best record under the score and "New best!" on the
// result screens. It only watches the game (landings, score, panels) and never changes it.
//
// All pieces are made up front and reused, so a frame never allocates.
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/UI.h"

class LandingFeedback : public ostrel::Component {
 public:
  // One pooled moving piece: a word, a "+N", a spark or the flash.
  struct Piece {
    ostrel::Ref<ostrel::RectTransform> rect;
    ostrel::Ref<ostrel::Graphic> graphic;
    float age = -1;  // < 0: idle
    float life = 1;
    glm::vec2 from{0}, to{0};
    float size = 1;
    int value = 0;
    bool busy() const { return age >= 0; }
  };

  static constexpr float kWordLife = 0.9f;
  static constexpr float kPointsLife = 0.65f;
  static constexpr float kSparkLife = 0.55f;
  static constexpr float kFlashLife = 0.28f;
  static constexpr float kPunchLife = 0.22f;

  // Camera punch in degrees of field of view for a grade (-1 miss .. 3 perfect).
  static float PunchFor(int grade);

  void OnLateUpdate() override;
  std::string_view TypeName() const override { return "LandingFeedback"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Set up by the scene builder.
  ostrel::Ref<ostrel::RectTransform> layer;  // full screen; pieces sit at canvas units from its bottom-left
  std::vector<Piece> words;
  std::vector<Piece> points;
  std::vector<Piece> sparks;
  Piece flash;
  ostrel::Ref<ostrel::Text> scoreTxt;           // the game's score, hidden behind the counting one
  ostrel::Ref<ostrel::Text> shownScore;         // counts up to the score
  ostrel::Ref<ostrel::Text> bestTxt;            // "BEST n" under the score
  ostrel::Ref<ostrel::RectTransform> comboBar;  // where a banked combo bonus flies from
  ostrel::Ref<ostrel::SceneObject> winPanel;
  ostrel::Ref<ostrel::SceneObject> gameOverPanel;
  ostrel::Ref<ostrel::SceneObject> winNewBest;
  ostrel::Ref<ostrel::SceneObject> gameOverNewBest;
  // Every glyph the pieces show, at each size they are drawn. Asked for once, in the frame after
  // the first one the component runs in (so not on the start's way to the first picture), and
  // before any landing, so a landing never grows the font atlas.
  std::string glyphs;
  std::vector<int> glyphSizes;

  // Read by the dump and the tests.
  int shown = 0;
  int lastGrade = -2;
  std::string lastWord;
  bool newBest = false;

 private:
  void WatchLandings();
  void WatchScore();
  void WatchResults();
  void WatchBest();
  void Animate(float dt);
  void Land(int grade);
  void Word(int grade, glm::vec2 at);
  void Points(int value, glm::vec2 from);
  void Perfect(glm::vec2 at, glm::vec2 size);
  void Punch(int grade);
  bool FloorOnScreen(glm::vec2& center, glm::vec2& size) const;
  glm::vec2 ToLayer(glm::vec2 pixel) const;
  glm::vec2 CenterOf(const ostrel::RectTransform& rect) const;
  void Place(Piece& p, glm::vec2 at, float scale, float alpha);
  void SetShown(int value);
  void AskGlyphs();

  ostrel::Ref<ostrel::Camera> camera_;
  size_t seenLandings_ = 0;
  int seenScore_ = 0;
  int target_ = 0;       // the score the flights that arrived add up to
  float countRate_ = 0;  // points per second of the count-up
  float countCarry_ = 0;
  float punchAge_ = -1;
  float punchSize_ = 0;
  float baseFov_ = 0;
  bool winShown_ = false;
  bool gameOverShown_ = false;
  int bestType_ = -1;
  int bestShown_ = -1;
  int maxCombo_ = 0;
  int framesRun_ = 0;  // until the glyphs are asked for
};
