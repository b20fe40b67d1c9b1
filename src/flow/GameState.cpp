/*
 * Gives a game state its name as text; a value outside the enum falls through to "Unknown".
 */
#include "flow/GameState.h"

std::string_view GameStateName(GameState state) {
  switch (state) {
    case GameState::Start:
      return "Start";
    case GameState::Playing:
      return "Playing";
    case GameState::GameOver:
      return "GameOver";
    case GameState::Win:
      return "Win";
    case GameState::Pause:
      return "Pause";
  }
  return "Unknown";
}
