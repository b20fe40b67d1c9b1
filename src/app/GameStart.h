#pragma once
// The game's part of the engine's start-up (its registration step): the scenes, the hooks that
// let scripts find objects and UI elements, and where the first scene leads. Kept out of the
// engine, which knows no game; the program and the benchmarks pass it in.
namespace ostrel {

struct GameStartOptions {
  int playTower = 0;  // straight into a stacking game of this tower type, as `--play-tower`
  bool skipLoadingAnimation = false;
};

void RegisterGame(const GameStartOptions& options);

}  // namespace ostrel
