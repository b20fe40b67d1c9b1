#pragma once
// The state of the stacking game and the per-frame game-state event that carries it.
#include <cstdint>
#include <functional>
#include <string_view>

enum class GameState : int32_t { Start = 0, Playing = 1, GameOver = 2, Win = 3, Pause = 4 };

// A subscriber of the game-state event; called every frame with the current state.
using GameStateDelegate = std::function<void(GameState gameState)>;

std::string_view GameStateName(GameState state);
