#pragma once
namespace ostrel {
// Build index 0: the splash scene.
void BuildSplashScene();
}  // namespace ostrel
