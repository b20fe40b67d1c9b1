// Sections: [Paths] [Frame] [Stacking game] [Result and pause screens] [Dialogs and settings]
//           [City] [Home] [Limits and report]
#include "app/AutoplayBot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "city/AreaManager.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "data/Global.h"
#include "flow/Z_GameManager.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Physics.h"
#include "stacking/DropPredictor.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

namespace ostrel {

// [Paths] --------------------------------------------------------------------------------------
namespace {
constexpr const char* kPlayingPanel = "Canvas/PlayingPanel";
constexpr const char* kPauseButton = "Canvas/PlayingPanel/PauseButton";
constexpr const char* kMenuPanel = "Canvas/MenuPanel";
constexpr const char* kMenuContinue = "Canvas/MenuPanel/Bg02/ContinueButton";
constexpr const char* kMenuHome = "Canvas/MenuPanel/Bg02/HomeButton";
constexpr const char* kWinPanel = "Canvas/WinPanel";
constexpr const char* kWinContinue = "Canvas/WinPanel/Bg02/ContinueButton";
constexpr const char* kGameOverPanel = "Canvas/GameOverPanel";
constexpr const char* kRevive = "Canvas/GameOverPanel/Bg02/Revive/ReviveButton";
constexpr const char* kGameOverContinue = "Canvas/GameOverPanel/ContinueButton";
constexpr const char* kMissionGreat = "HomeDialogs/MissionPanel/Body/Great";
// Hints and panels with one button that only closes them, in the order they are looked at.
constexpr const char* kDismiss[] = {"HomeDialogs/GDPRPanel/Body/Agree", "HomeDialogs/HomeDialogTip/bg02/OK",
                                    "Canvas/BuildScreen/DialogTip/bg02/OK", kMissionGreat};
// A full-screen advertisement, shown only in a window.
constexpr const char* kAdOverlay = "AdOverlay";
constexpr const char* kAdCountdown = "AdOverlay/Content/Card/Countdown";
constexpr const char* kAdClose = "AdOverlay/CloseButton";
constexpr const char* kHomeBars = "Canvas/StartPanel";
constexpr const char* kSettingsButton = "Canvas/StartPanel/TopUI/SettingButton";
constexpr const char* kSettingsPanel = "HomeDialogs/SettingPanel";
constexpr const char* kSettingsSound = "HomeDialogs/SettingPanel/Body/Sound";
constexpr const char* kSettingsClose = "HomeDialogs/SettingPanel/Body/Close";
constexpr const char* kBackHome = "Canvas/BuildScreen/StreetTop/BtnBackMain";
constexpr const char* kStartGame = "Canvas/BuildScreen/StreetPlay/UIPlay/StartGame";
constexpr const char* kPlaceIt = "Canvas/BuildScreen/StreetPlay/UIPlace/BtnPlaceIt";
constexpr const char* kDiscard = "Canvas/BuildScreen/StreetPlay/UIPlace/BtnDelete";
// Paths by tower type 1..4, spelled out: the bot looks them up every turn.
constexpr const char* kTypeHolder[] = {
    "", "Canvas/BuildScreen/StreetPlay/UIPlay/Type1", "Canvas/BuildScreen/StreetPlay/UIPlay/Type2",
    "Canvas/BuildScreen/StreetPlay/UIPlay/Type3", "Canvas/BuildScreen/StreetPlay/UIPlay/Type4"};
constexpr const char* kTypeButton[] = {"", "Canvas/BuildScreen/StreetPlay/UIPlay/Type1/Button",
                                       "Canvas/BuildScreen/StreetPlay/UIPlay/Type2/Button",
                                       "Canvas/BuildScreen/StreetPlay/UIPlay/Type3/Button",
                                       "Canvas/BuildScreen/StreetPlay/UIPlay/Type4/Button"};
constexpr int kDistricts = 3;  // the home screen opens these
// What to tap to fly into district 1..kDistricts.
constexpr const char* kDistrictTarget[kDistricts + 1] = {"", "CityScene/Area01", "CityScene/Area02",
                                                         "CityScene/Area03"};
constexpr int kLastType = 4;  // the build screen has buttons for these
constexpr double kStuckSeconds = 120;
// Acting without anything changing on the screen: a tap that misses over and over.
constexpr double kNoProgressSeconds = 300;
// The panels a description of the screen names when shown.
constexpr const char* kPanels[] = {kPlayingPanel, kMenuPanel, kWinPanel, kGameOverPanel, kSettingsPanel};
// The longest description: four numbers at their widest with their words, every panel and hint
// shown at once, and the city's and home's notes.
constexpr size_t kLongestScreen = [] {
  size_t n = 4 * (20 + 16);
  for (std::string_view p : kPanels) n += p.size() + 8;
  for (std::string_view p : kDismiss) n += p.size() + 8;
  return n + 64;
}();

// Room for the records of the games a run plays: a placed tower takes one game or a few.
size_t GamesRoom(const AutoplaySettings& s) {
  if (s.games >= 0) return static_cast<size_t>(s.games) + 1;
  if (s.towers >= 0) return 4 * static_cast<size_t>(s.towers) + 64;
  return 1024;
}
constexpr int kLookAheadFrames = 60 * 20;
constexpr float kAimTolerance = 0.005f;
// A district is left for another only when the other offers clearly more.
constexpr float kMoveMargin = 25;

// Cells of the largest district: room the bot's lists take once, so no district makes them grow.
int MostCells(const AreaManager& area) {
  int most = 0;
  for (int id = 1; !area.AreaMap(id).empty(); ++id)
    most = std::max(most, static_cast<int>(std::ssize(area.AreaMap(id))));
  return most * most;
}

// Refills `grid` (its cell list keeps its capacity); an empty grid when the district has none.
const PlannerGrid& GridOf(int district, PlannerGrid& grid) {
  grid.size = 0;
  grid.cells.clear();
  AreaManager* area = AreaManager::Instance();
  if (!area) return grid;
  grid.cells.reserve(MostCells(*area));
  if (district < 1 || district > std::ssize(area->BuildArea)) return grid;
  SceneObject* cells = area->BuildArea[district - 1].get();
  const auto& mask = area->AreaMap(district);
  const int n = std::ssize(mask);
  if (!cells || n == 0 || cells->transform().childCount() < n * n) return grid;
  grid.size = n;
  for (int i = 0; i < n * n; ++i) {
    PlannerCell c;
    const AreaItem* item = cells->transform().GetChild(i)->gameObject().GetComponent<AreaItem>();
    c.exists = item && mask[i / n][i % n] == 1;
    if (item && item->CubeColor != ItemColor::none) c.colour = static_cast<int>(item->CubeColor) + 1;
    c.population = item ? item->population : 0;
    grid.cells.push_back(c);
  }
  return grid;
}

UIManager* Screen() {
  return UIManager::Instance();
}
StartPanel* HomeScreen() {
  return Screen() ? Screen()->UIStartPanel.get() : nullptr;
}
bool Shown(const Ref<SceneObject>& o) {
  return o && o->activeInHierarchy();
}

bool DistrictOpen(int d) {
  StartPanel* home = HomeScreen();
  if (!home || d < 1 || d > std::ssize(home->locks)) return d == 1;
  return !(home->locks[d - 1] && home->locks[d - 1]->activeSelf());
}
}  // namespace

// [Frame] --------------------------------------------------------------------------------------

AutoplayBot::AutoplayBot(const AutoplaySettings& settings)
    : settings_(settings), random_(settings.seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull) {
  // The lists the bot keeps get their room now, not while it plays.
  games_.reserve(GamesRoom(settings));
  screen_.reserve(kLongestScreen);
  lastScreen_.reserve(kLongestScreen);
  scratch_.types.reserve(kLastType);
  scratch_.estimates.reserve(kLastType);
  scratch_.single.reserve(1);
}

double AutoplayBot::Chance() {
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void AutoplayBot::Pace(double minSeconds, double maxSeconds) {
  readyAt_ = now_ + minSeconds + (maxSeconds - minSeconds) * Chance();
}

bool AutoplayBot::Act(glm::vec2 point) {
  BotEyes::Tap(point);
  lastAction_ = now_;
  Pace(0.3, 0.7);
  return true;
}

void AutoplayBot::BeforeFrame(float dt) {
  dt_ = dt;
  now_ = Time::time();
  frame_ = static_cast<long>(Time::frameCount());
  eyes_.NewFrame(frame_);
  if (done_ || failed()) return;
  if (drop_ == Drop::Scheduled) {
    // The tap the prediction chose a frame for: nothing else gets in its way. In a window the
    // frame times vary, so the frame is looked for again with each new one.
    if (dt != planDt_) {
      planDt_ = dt;
      if (const int k = DropPredictor::FramesUntil(aim_, dt, kAimTolerance, kLookAheadFrames); k > 0)
        tapFrame_ = frame_ + k;
    }
    if (frame_ + 1 >= tapFrame_) {
      BotEyes::Tap(BotEyes::FreeScreenPoint());
      drop_ = Drop::Tapped;
      ++drops_;
      lastAction_ = now_;
    }
    return;
  }
  CheckLimits();
  if (done_) return;
  if (now_ - lastAction_ > kStuckSeconds) {
    failure_ = "autoplay: nothing to do for " + std::to_string(static_cast<int>(kStuckSeconds)) +
               " game seconds; " + Situation();
    return;
  }
  screen_.clear();
  DescribeScreen(screen_);
  if (screen_ != lastScreen_) {
    lastScreen_.swap(screen_);
    lastProgress_ = now_;
  } else if (now_ - lastProgress_ > kNoProgressSeconds) {
    failure_ = "autoplay: the screen stayed the same for " +
               std::to_string(static_cast<int>(kNoProgressSeconds)) + " game seconds; " + Situation();
    return;
  }
  if (now_ < readyAt_) return;
  Decide();
}

void AutoplayBot::Decide() {
  if (Advertisement() || ResultScreens() || Stacking() || Dialogs() || Settings() || TowerInHand() ||
      BuildScreen())
    return;
  Home();
}

// [Stacking game] ------------------------------------------------------------------------------

float AutoplayBot::AimOffset() {
  // Exponential error around the centre, mean 0.43 of the width at skill 0 and 0.03 at skill 1:
  // every grade shows up, and now and then a miss.
  const float skill = std::clamp(settings_.skill, 0.0f, 1.0f);
  const double mean = 0.03 + (1 - skill) * 0.4;
  const double error = -mean * std::log(1 - std::min(Chance(), 0.9999));
  return static_cast<float>(Chance() < 0.5 ? -error : error);
}

void AutoplayBot::NewGame() {
  inGame_ = true;
  game_ = {};
  if (Q_GameManager* q = Q_GameManager::Instance(); q && q->curBuildData)
    game_.tower = q->curBuildData->colorType;
  drops_ = 0;
  drop_ = Drop::Waiting;
  pauseAtDrop_ = Chance() < 0.15 ? 1 + static_cast<int>(Chance() * 5) : -1;
  leaveFromPause_ = pauseAtDrop_ >= 0 && Chance() < 0.15;
  resumeAt_ = -1;
}

bool AutoplayBot::Stacking() {
  Z_GameManager* flow = Z_GameManager::Instance();
  if (!flow || !eyes_.Visible(kPlayingPanel)) return false;
  if (!inGame_) NewGame();
  if (flow->_gameState != GameState::Playing || !DropPredictor::CanDrop()) {
    if (drop_ != Drop::Scheduled) drop_ = Drop::Waiting;
    return true;
  }
  if (drop_ == Drop::Tapped) return true;  // the floor has not left the crane yet
  if (pauseAtDrop_ == drops_) {
    // Half the time the pause button, half the time the Esc key.
    if (pauseAtDrop_ % 2 == 0) {
      BotEyes::Key("escape");
      pauseAtDrop_ = -1;
      ++habits_.pauses;
      lastAction_ = now_;
      Pace(0.3, 0.6);
    } else if (auto p = eyes_.Pressable(kPauseButton)) {
      pauseAtDrop_ = -1;
      ++habits_.pauses;
      Act(*p);
    }
    return true;
  }
  if (drop_ == Drop::Waiting) {
    drop_ = Drop::Seen;
    floorSeenAt_ = now_ + 0.15 + 0.35 * Chance();  // a moment to watch the swing
    return true;
  }
  if (now_ < floorSeenAt_) return true;
  aim_ = AimOffset();
  planDt_ = dt_;
  const int k = DropPredictor::FramesUntil(aim_, dt_, kAimTolerance, kLookAheadFrames);
  if (k <= 0) return true;
  if (k == 1) {
    BotEyes::Tap(BotEyes::FreeScreenPoint());
    drop_ = Drop::Tapped;
    ++drops_;
    lastAction_ = now_;
  } else {
    tapFrame_ = frame_ + k;
    drop_ = Drop::Scheduled;
  }
  return true;
}

// [Result and pause screens] -------------------------------------------------------------------

void AutoplayBot::EndGame(bool abandoned) {
  if (!inGame_) return;
  inGame_ = false;
  game_.abandoned = abandoned;
  if (FloorManager* stack = FloorManager::Instance()) {
    game_.floors = stack->floorData02.floorNum > 0 ? stack->floorData02.floorNum : stack->_currentIndex;
    game_.target = stack->_maxFloorNum;
    game_.grades = AutoplayReport::CountGrades(stack->landingGrades);
  }
  if (JORVPlayerController* crane = JORVPlayerController::Instance()) {
    game_.score = crane->Score();
    game_.stars = crane->_starNum;
  }
  if (game_.tower >= 1 && game_.tower < std::ssize(typeEstimates_) && !abandoned)
    typeEstimates_[game_.tower] = (typeEstimates_[game_.tower] * 3 + game_.score) / 4;
  games_.push_back(game_);
  if (settings_.games >= 0 || settings_.playTower > 0) {
    std::printf("%s\n", AutoplayReport::GameLine(std::ssize(games_), game_).c_str());
    std::fflush(stdout);
  }
}

bool AutoplayBot::ResultScreens() {
  if (eyes_.Visible(kMenuPanel)) {
    if (resumeAt_ < 0) resumeAt_ = now_ + 1 + 1.5 * Chance();
    if (now_ < resumeAt_) {
      lastAction_ = now_;
      return true;
    }
    if (auto p = eyes_.Pressable(leaveFromPause_ ? kMenuHome : kMenuContinue)) {
      if (leaveFromPause_) EndGame(true);
      leaveFromPause_ = false;
      resumeAt_ = -1;
      Act(*p);
    }
    return true;
  }
  if (eyes_.Visible(kGameOverPanel)) {
    // A player cannot tap the screen behind the video; its answer decides what comes next.
    if (videoPending_) {
      lastAction_ = std::max(lastAction_, now_ - 1);
      return true;
    }
    if (!reviveDecided_) {
      reviveDecided_ = true;
      revive_ = !game_.revived && Chance() < 0.6;
      resumeAt_ = now_ + 3;  // the offer stands a few seconds
    }
    if (revive_ && now_ > resumeAt_) revive_ = false;
    if (revive_) {
      if (auto p = eyes_.Pressable(kRevive)) {
        game_.revived = true;
        ++habits_.revives;
        revive_ = false;
        videoPending_ = true;
        Act(*p);
      }
    } else if (auto p = eyes_.Pressable(kGameOverContinue)) {
      EndGame(false);
      Act(*p);
    }
    lastAction_ = std::max(lastAction_, now_ - 1);  // the video of a revive plays meanwhile
    return true;
  }
  reviveDecided_ = false;
  videoPending_ = false;
  if (eyes_.Visible(kWinPanel)) {
    if (auto p = eyes_.Pressable(kWinContinue)) {
      EndGame(false);
      Act(*p);
    }
    return true;
  }
  return false;
}

// [Dialogs and settings] -----------------------------------------------------------------------

bool AutoplayBot::Advertisement() {
  if (!eyes_.Visible(kAdOverlay)) return false;
  // Watched to the end, as a patient player does: while the countdown shows its seconds
  // ("Reward in 3 s"), nothing is pressed; then the close button.
  SceneObject* line = SceneObject::Find(kAdCountdown);
  const Text* countdown = line ? line->GetComponent<Text>() : nullptr;
  const std::string_view shown = countdown ? std::string_view(countdown->text()) : std::string_view();
  if (std::any_of(shown.begin(), shown.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  if (auto p = eyes_.Pressable(kAdClose)) Act(*p);
  return true;
}

bool AutoplayBot::Dialogs() {
  // Whichever is on top takes the press; one covered by another waits its turn.
  bool any = false;
  for (const char* path : kDismiss) {
    if (!eyes_.Visible(path)) continue;
    any = true;
    if (auto p = eyes_.Pressable(path)) return Act(*p);
  }
  return any;
}

bool AutoplayBot::Settings() {
  if (!eyes_.Visible(kSettingsPanel)) return false;
  // Sound off and on again, then close; a panel found open by surprise is just closed.
  if (settingsStep_ < 0) settingsStep_ = 2;
  const char* path = settingsStep_ < 2 ? kSettingsSound : kSettingsClose;
  if (auto p = eyes_.Pressable(path)) {
    settingsStep_ = settingsStep_ < 2 ? settingsStep_ + 1 : -1;
    Act(*p);
  }
  return true;
}

// [City] ---------------------------------------------------------------------------------------

const std::vector<int>& AutoplayBot::OpenTypes() const {
  std::vector<int>& types = scratch_.types;
  types.assign(1, 1);
  for (int t = 2; t <= kLastType; ++t)
    if (SceneObject* holder = SceneObject::Find(kTypeHolder[t]); holder && holder->activeSelf())
      types.push_back(t);
  return types;
}

const std::vector<int>& AutoplayBot::Estimates(const std::vector<int>& types) const {
  std::vector<int>& e = scratch_.estimates;
  e.clear();
  for (int t : types) e.push_back(typeEstimates_[t]);
  return e;
}

bool AutoplayBot::TowerInHand() {
  UIManager* ui = Screen();
  if (!ui || !Shown(ui->UIPlace)) {
    handDecision_ = 0;
    cellTaps_ = 0;
    return false;
  }
  ResManager* res = ResManager::Instance();
  Q_GameManager* q = Q_GameManager::Instance();
  AreaManager* area = AreaManager::Instance();
  if (!res || !q || !area || !res->CurBuildMode || !q->curBuildData || !q->MainCamera) return true;
  const PlannerGrid& grid = GridOf(area->CurStreetId(), scratch_.grid);
  if (grid.size == 0) return true;
  const int type = q->curBuildData->colorType;
  const int people = q->curBuildData->population;
  if (handDecision_ == 0) {
    std::vector<int>& candidates = scratch_.candidates;
    candidates.clear();
    candidates.reserve(grid.cells.capacity());  // the grid has room for the largest district
    for (const auto& cell : area->CanBuildList)
      if (cell) candidates.push_back(cell->posX * grid.size + cell->posY);
    const Placement best = CityPlanner::BestCell(grid, type, people, candidates);
    // A tower that would only replace a better one goes; so, rarely, does one on a whim.
    const bool worse =
        !best.valid() || (grid.at(best.cell).colour >= 1 && people <= grid.at(best.cell).population);
    handDecision_ = worse || Chance() < 0.04 ? 2 : 1;
    handCell_ = best.cell;
  }
  if (handDecision_ == 2) {
    if (auto p = eyes_.Pressable(kDiscard)) {
      ++towersDiscarded_;
      handDecision_ = 0;
      Act(*p);
    }
    return true;
  }
  const AreaItem* over = q->CurAreaItem.get();
  const int overIndex = over ? over->posX * grid.size + over->posY : -1;
  if (overIndex != handCell_ && cellTaps_ < 4) {
    ++cellTaps_;
    AreaItem* target = area->Cell(handCell_ / grid.size, handCell_ % grid.size);
    auto p = target ? BotEyes::PointOn(*q->MainCamera, target->gameObject(), 1u << Q_GameManager::kCellLayer)
                    : std::nullopt;
    if (p)
      Act(*p);
    else
      Pace(0.2, 0.4);
    return true;
  }
  if (auto p = eyes_.Pressable(kPlaceIt)) {
    ++towersPlaced_;
    handDecision_ = 0;
    cellTaps_ = 0;
    wantHome_ = Chance() < 0.08;
    Act(*p);
  }
  return true;
}

bool AutoplayBot::BuildScreen() {
  UIManager* ui = Screen();
  StartPanel* home = HomeScreen();
  AreaManager* area = AreaManager::Instance();
  if (!ui || !area || !Shown(ui->UIPlay)) return false;
  if (ResManager* res = ResManager::Instance(); res && res->CurBuildMode) return true;  // still landing
  const int here = area->CurStreetId();
  // The kept lists are refilled as each is needed: the planner is done with one before the next.
  const std::vector<int>& types = OpenTypes();
  Placement plan;
  if (settings_.playTower > 0 && std::find(types.begin(), types.end(), settings_.playTower) != types.end()) {
    scratch_.single.assign(1, settings_.playTower);
    plan = CityPlanner::Best(GridOf(here, scratch_.grid), scratch_.single, Estimates(scratch_.single));
  }
  if (!plan.valid()) plan = CityPlanner::Best(GridOf(here, scratch_.grid), types, Estimates(types));
  const int better = ChooseDistrict();
  if (home && (wantHome_ || !plan.valid() || (better != here && better > 0))) {
    if (auto p = eyes_.Pressable(kBackHome)) {
      wantHome_ = false;
      ++habits_.tripsHome;
      Act(*p);
    }
    return true;
  }
  if (!plan.valid()) return true;
  if (ui->SelectType != plan.type - 1 || area->CanBuildList.empty()) {
    if (auto p = eyes_.Pressable(kTypeButton[plan.type])) Act(*p);
    return true;
  }
  if (auto p = eyes_.Pressable(kStartGame)) Act(*p);
  return true;
}

// [Home] ---------------------------------------------------------------------------------------

int AutoplayBot::ChooseDistrict() const {
  // A district never entered comes first (the newest of them); else the one with the best
  // placement, the current one when others offer no clear gain.
  for (int d = kDistricts; d >= 1; --d)
    if (DistrictOpen(d) && !visited_[d]) return d;
  const int here = AreaManager::Instance() ? AreaManager::Instance()->CurStreetId() : 0;
  const std::vector<int>& types = OpenTypes();
  int best = 0;
  float bestValue = 0;
  for (int d = 1; d <= kDistricts; ++d) {
    if (!DistrictOpen(d)) continue;
    const Placement p = CityPlanner::Best(GridOf(d, scratch_.grid), types, Estimates(types));
    if (!p.valid()) continue;
    const float v = p.value + (d == here ? kMoveMargin : 0);
    if (best == 0 || v > bestValue) {
      best = d;
      bestValue = v;
    }
  }
  return best;
}

bool AutoplayBot::Home() {
  StartPanel* home = HomeScreen();
  Q_GameManager* q = Q_GameManager::Instance();
  // The home bars are up and no flight is under way; the city camera shows the island.
  if (!home || !home->gameObject().activeInHierarchy() || home->isClickButton || !eyes_.Visible(kHomeBars))
    return false;
  if (!q || !q->MainCamera) return false;
  if (!homeRolled_) {
    homeRolled_ = true;
    openSettings_ = Chance() < 0.25;  // now and then a look at the settings first
  }
  if (openSettings_) {
    if (auto p = eyes_.Pressable(kSettingsButton)) {
      openSettings_ = false;
      settingsStep_ = Chance() < 0.5 ? 0 : 2;
      ++habits_.settings;
      return Act(*p);
    }
    return true;
  }
  const int d = ChooseDistrict();
  SceneObject* target = d > 0 ? SceneObject::Find(kDistrictTarget[d]) : nullptr;
  auto p = target ? BotEyes::PointOn(*q->MainCamera, *target, kAllLayers) : std::nullopt;
  if (!p) {
    Pace(0.3, 0.6);
    return true;
  }
  visited_[d] = true;
  homeRolled_ = false;
  return Act(*p);
}

// [Limits and report] --------------------------------------------------------------------------

void AutoplayBot::CheckLimits() {
  if (finishAt_ < 0) {
    const bool towers = settings_.towers >= 0 && towersPlaced_ >= settings_.towers;
    const bool games = settings_.games >= 0 && std::ssize(games_) >= settings_.games;
    bool all = settings_.towers < 0 && settings_.games < 0 && !Global::Instance().MissionDataList.empty();
    for (const MissionData& m : Global::Instance().MissionDataList) all = all && m.isFinish;
    if (towers || games || all) finishAt_ = now_ + 1;
  }
  if (finishAt_ < 0 || now_ < finishAt_) return;
  // A tower just placed is still coming down; the city is saved once it stands.
  if (ResManager* res = ResManager::Instance(); res && res->CurBuildMode && Screen() &&
                                                !Shown(Screen()->UIPlace) && settings_.towers >= 0 &&
                                                now_ < finishAt_ + 5)
    return;
  done_ = true;
}

std::string AutoplayBot::Situation() const {
  std::string s = "at frame " + std::to_string(Time::frameCount()) + ": " + Screenful();
  if (AreaManager* area = AreaManager::Instance()) s += ", district " + std::to_string(area->CurStreetId());
  return s;
}

std::string AutoplayBot::Screenful() const {
  std::string s;
  DescribeScreen(s);
  return s;
}

void AutoplayBot::DescribeScreen(std::string& s) const {
  // Appends piece by piece: it runs every frame, and the buffer keeps its room between frames.
  auto number = [&s](long n, const char* what) {
    char digits[24];
    s.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr).append(what);
  };
  number(towersPlaced_, " towers, ");
  number(static_cast<long>(games_.size()), " games, ");
  number(drops_, " drops");
  if (Z_GameManager* flow = Z_GameManager::Instance()) {
    s.append(", game state ");
    number(static_cast<int>(flow->_gameState), "");
  }
  for (const char* p : kPanels)
    if (eyes_.Visible(p)) s.append(", ").append(p).append(" shown");
  for (const char* p : kDismiss)
    if (eyes_.Visible(p)) s.append(", ").append(p).append(" shown");
  if (UIManager* ui = Screen()) {
    if (Shown(ui->UIPlay)) s.append(", choosing a tower");
    if (Shown(ui->UIPlace)) s.append(", a tower in hand");
  }
  if (StartPanel* home = HomeScreen(); home && home->gameObject().activeInHierarchy())
    s.append(", home screen");
}

void AutoplayBot::PrintSummary(std::FILE* out) const {
  if (!games_.empty() && (settings_.games >= 0 || settings_.playTower > 0))
    std::fprintf(out, "%s\n", AutoplayReport::GamesSummary(games_).c_str());
  CityRecord city;
  city.towersPlaced = towersPlaced_;
  city.towersDiscarded = towersDiscarded_;
  for (const MissionData& m : Global::Instance().MissionDataList) city.missionsFinished += m.isFinish ? 1 : 0;
  city.missionCount = std::ssize(Global::Instance().MissionDataList);
  if (ResManager* res = ResManager::Instance()) city.population = res->AllPopulation();
  for (int d = 1; d <= kDistricts; ++d)
    if (DistrictOpen(d)) city.districtsOpen.push_back(d);
  city.towerTypes = OpenTypes();
  city.gameSeconds = Time::time();
  city.frames = static_cast<long>(Time::frameCount());
  std::fprintf(out, "%s\n", AutoplayReport::CitySummary(city).c_str());
  Habits h = habits_;
  h.leftGames = static_cast<int>(
      std::count_if(games_.begin(), games_.end(), [](const GameRecord& g) { return g.abandoned; }));
  std::fprintf(out, "%s\n", AutoplayReport::HabitsLine(h).c_str());
  std::fflush(out);
}

}  // namespace ostrel
