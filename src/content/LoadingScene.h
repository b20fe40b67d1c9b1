#pragma once
// The loading scene (build index 1): a sky, the game's name, a little swinging tower and the bar
// that `JORVLoadScene` fills while the main scene loads.
namespace ostrel {
void BuildLoadingScene();
}
