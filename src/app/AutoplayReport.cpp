/*
 * Turns the bot's plain records into finished text lines for the end of a run, with no state kept
 * between calls and no line break at the end of a line. Landing grades start at -1, so CountGrades
 * shifts them up by one into five slots, and the two game lines print those slots through one
 * shared helper. A single game and the sum over all games therefore show their grades in the same
 * form.
 */
#include "app/AutoplayReport.h"

#include <cstdio>

namespace ostrel {

namespace {
// Indexed by landing grade plus one, the slot order CountGrades fills.
constexpr const char* kGradeNames[5] = {"miss", "edge", "normal", "good", "perfect"};

// Runs from the best grade down, so {1, 0, 2, 3, 4} gives "perfect 4 good 3 normal 2 edge 0 miss
// 1".
std::string Grades(const std::array<int, 5>& g) {
  std::string s;
  for (int i = 4; i >= 0; --i)
    s += std::string(i < 4 ? " " : "") + kGradeNames[i] + " " + std::to_string(g[i]);
  return s;
}

std::string List(const std::vector<int>& v) {
  if (v.empty()) return "none";
  std::string s;
  for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
  return s;
}
}  // namespace

std::array<int, 5> AutoplayReport::CountGrades(const std::vector<int>& landingGrades) {
  std::array<int, 5> g{};
  // A miss (-1) lands in slot 0 and a perfect (3) in slot 4; a grade outside that range is
  // dropped, which keeps the index inside the array.
  for (int grade : landingGrades)
    if (grade >= -1 && grade <= 3) ++g[grade + 1];
  return g;
}

std::string AutoplayReport::GameLine(int number, const GameRecord& game) {
  // won() is false for an abandoned game, so without its own word such a game would read as lost.
  const char* end = game.abandoned ? "left" : game.won() ? "won" : "lost";
  return "game " + std::to_string(number) + ": tower " + std::to_string(game.tower) + ", floors " +
         std::to_string(game.floors) + "/" + std::to_string(game.target) + ", score " +
         std::to_string(game.score) + ", stars " + std::to_string(game.stars) + ", " + Grades(game.grades) +
         ", " + end + (game.revived ? " (revived)" : "");
}

std::string AutoplayReport::GamesSummary(const std::vector<GameRecord>& games) {
  int won = 0, left = 0, floors = 0, score = 0, stars = 0;
  std::array<int, 5> grades{};
  for (const GameRecord& g : games) {
    won += g.won() ? 1 : 0;
    // No game counts as both won and left, so the lost games below are what remains: 5 games, 2
    // won and 1 left make 2 lost.
    left += g.abandoned ? 1 : 0;
    floors += g.floors;
    score += g.score;
    stars += g.stars;
    for (int i = 0; i < 5; ++i) grades[i] += g.grades[i];
  }
  char mean[32];
  // No games print a mean of 0.0 instead of dividing by zero; a score of 250 over 3 games prints
  // 83.3.
  std::snprintf(mean, sizeof mean, "%.1f", games.empty() ? 0.0 : static_cast<double>(score) / games.size());
  return "games " + std::to_string(games.size()) + ": won " + std::to_string(won) + ", lost " +
         std::to_string(games.size() - won - left) + ", left " + std::to_string(left) + ", floors " +
         std::to_string(floors) + ", score " + std::to_string(score) + " (" + mean + " a game), stars " +
         std::to_string(stars) + ", " + Grades(grades);
}

std::string AutoplayReport::CitySummary(const CityRecord& c) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", c.gameSeconds);
  return "city: towers placed " + std::to_string(c.towersPlaced) + ", discarded " +
         std::to_string(c.towersDiscarded) + ", missions finished " + std::to_string(c.missionsFinished) +
         " of " + std::to_string(c.missionCount) + ", population " + std::to_string(c.population) +
         ", districts open " + List(c.districtsOpen) + ", tower types " + List(c.towerTypes) +
         ", game seconds " + seconds + ", frames " + std::to_string(c.frames);
}

std::string AutoplayReport::HabitsLine(const Habits& h) {
  return "habits: pauses " + std::to_string(h.pauses) + ", games left from the pause menu " +
         std::to_string(h.leftGames) + ", revives " + std::to_string(h.revives) + ", trips home " +
         std::to_string(h.tripsHome) + ", looks at the settings " + std::to_string(h.settings);
}

}  // namespace ostrel
