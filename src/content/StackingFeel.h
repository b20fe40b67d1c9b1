#pragma once
// The pieces of the landing feedback of the stacking screens: made once with the screens and
// reused, so they add objects beside the game's own and change none of them.
namespace ostrel {
class Transform;

// `canvas` is the main scene's canvas after the stacking screens were built on it.
void BuildLandingFeedback(Transform& canvas);
}  // namespace ostrel
