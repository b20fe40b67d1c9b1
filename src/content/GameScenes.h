#pragma once
// Registers the game's scenes in build-index order: 0 splash, 1 loading, 2 "Ostrel".
namespace ostrel {
void RegisterGameScenes();
}
