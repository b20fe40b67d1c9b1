#pragma once
// `--autoplay`: plays the game the way a person would, from the first launch on: dismisses hints
// and panels, flies into districts, chooses tower types the colour rule allows, stacks with a
// given skill, places towers where they keep the most later placements open, moves on to newly
// opened districts, and now and then pauses, goes home, discards a tower or opens the settings.
//
// It reads the scene to decide (as a player reads the screen) and acts only through the input
// queue: taps on buttons and world objects, and keys. Its chances come from a random stream of
// its own, so the game's random stream is the same as in a replay of the recorded input.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/AutoplayReport.h"
#include "app/BotEyes.h"
#include "app/CityPlanner.h"

namespace ostrel {

struct AutoplaySettings {
  float skill = 0.8f;  // 0..1: how close to the centre drops land
  int games = -1;      // stop after this many stacking games (-1: no limit)
  int towers = -1;     // stop after this many placed towers (-1: no limit)
  int playTower = 0;   // the tower type to keep building (from --play-tower), 0 for any
  uint64_t seed = 1;
};

class AutoplayBot {
 public:
  explicit AutoplayBot(const AutoplaySettings& settings);

  // Before each World::Frame, with its frame time: looks at the scene and queues input.
  void BeforeFrame(float dt);
  // The limits are reached (or, without limits, every mission is finished).
  bool done() const { return done_; }
  // The bot found nothing it could do for a long time; the text says what it saw.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // The lines of the games (when --games or --play-tower asked for them) and the summary.
  void PrintSummary(std::FILE* out) const;

  const std::vector<GameRecord>& games() const { return games_; }
  int towersPlaced() const { return towersPlaced_; }

 private:
  enum class Drop { Waiting, Seen, Scheduled, Tapped };

  bool Act(glm::vec2 point);  // taps and paces; always true
  void Pace(double minSeconds, double maxSeconds);
  double Chance();
  void Decide();
  bool Stacking();
  bool ResultScreens();
  bool Advertisement();
  bool Dialogs();
  bool Settings();
  bool TowerInHand();
  bool BuildScreen();
  bool Home();
  void EndGame(bool abandoned);
  void NewGame();
  void CheckLimits();
  float AimOffset();
  // Both refill a kept list and hand it back: valid until the next call.
  const std::vector<int>& OpenTypes() const;
  const std::vector<int>& Estimates(const std::vector<int>& types) const;
  int ChooseDistrict() const;
  // What is on the screen, in words: for a report when stuck, and to notice that nothing changes.
  std::string Situation() const;
  std::string Screenful() const;
  void DescribeScreen(std::string& s) const;

  AutoplaySettings settings_;
  std::mt19937_64 random_;
  BotEyes eyes_;
  float dt_ = 1.0f / 60.0f;
  double now_ = 0;
  long frame_ = 0;
  double readyAt_ = 0;
  double lastAction_ = 0;
  double lastProgress_ = 0;
  std::string lastScreen_, screen_;
  double finishAt_ = -1;
  bool done_ = false;
  std::string failure_;

  // The stacking game under way.
  bool inGame_ = false;
  GameRecord game_;
  Drop drop_ = Drop::Waiting;
  double floorSeenAt_ = 0;
  long tapFrame_ = 0;
  float aim_ = 0;     // where the floor under way should land
  float planDt_ = 0;  // the frame time its tap frame was found with
  int drops_ = 0;
  int pauseAtDrop_ = -1;  // pause before this drop, -1 for none
  bool leaveFromPause_ = false;
  double resumeAt_ = -1;  // when to leave the pause menu
  bool reviveDecided_ = false;
  bool revive_ = false;
  bool videoPending_ = false;  // the revive video plays over the game-over screen

  // The city.
  std::vector<GameRecord> games_;
  int towersPlaced_ = 0;
  int towersDiscarded_ = 0;
  int handDecision_ = 0;  // 0 undecided, 1 place, 2 discard
  int handCell_ = -1;
  int cellTaps_ = 0;
  bool wantHome_ = false;
  int settingsStep_ = -1;    // -1 closed; else the next step of a visit to the settings
  bool homeRolled_ = false;  // this visit home has had its chance of a look at the settings
  bool openSettings_ = false;
  Habits habits_;
  std::vector<bool> visited_ = std::vector<bool>(4, false);
  std::vector<int> typeEstimates_ = std::vector<int>(5, 60);
  // Lists a turn refills instead of making anew, so the bot's turns allocate nothing.
  struct Scratch {
    std::vector<int> types, estimates, single, candidates;
    PlannerGrid grid;
  };
  mutable Scratch scratch_;
};

}  // namespace ostrel
