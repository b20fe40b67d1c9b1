#pragma once
// What the autoplay bot tells at the end: one line per stacking game (floors, score, stars,
// grades) and a summary of the games and of the city.
#include <array>
#include <string>
#include <vector>

namespace ostrel {

struct GameRecord {
  int tower = 0;  // colour type
  int floors = 0;
  int target = 0;
  int score = 0;
  int stars = 0;
  std::array<int, 5> grades{};  // miss, edge, normal, good, perfect
  bool revived = false;
  bool abandoned = false;  // left from the pause menu
  bool won() const { return !abandoned && target > 0 && floors >= target; }
};

struct CityRecord {
  int towersPlaced = 0;
  int towersDiscarded = 0;
  int missionsFinished = 0;
  int missionCount = 0;
  int population = 0;
  std::vector<int> districtsOpen;
  std::vector<int> towerTypes;
  double gameSeconds = 0;
  long frames = 0;
};

// The things a person does besides building, counted.
struct Habits {
  int pauses = 0;
  int leftGames = 0;  // went home from the pause menu
  int revives = 0;
  int tripsHome = 0;  // back to the home screen from a district
  int settings = 0;
};

class AutoplayReport {
 public:
  // The grade counts of `landingGrades` (-1 miss, 0 edge .. 3 perfect).
  static std::array<int, 5> CountGrades(const std::vector<int>& landingGrades);
  static std::string GameLine(int number, const GameRecord& game);
  static std::string GamesSummary(const std::vector<GameRecord>& games);
  static std::string CitySummary(const CityRecord& city);
  static std::string HabitsLine(const Habits& habits);
};

}  // namespace ostrel
