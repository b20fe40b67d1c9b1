#pragma once
// The script action `drop OFFSET`: taps in the frame whose drop lands the hanging floor at OFFSET
// (a signed fraction of the top floor's width), and lets the script go on after that tap. With no
// floor on the crane yet, it waits for the next one and the script goes on after a fixed bound.
#include <string>

namespace ostrel {
void InstallDropAction();

// What `drop OFFSET` does from the state of now: taps so that the game sees the press `tapIn`
// frames from now (1: the coming frame), or, with no floor on the crane yet (`tapIn` 0), taps once
// one comes, within `budget` frames; the script goes on after `framesToWait`.
struct DropPlan {
  int tapIn = 0;
  int budget = 0;
  int framesToWait = 0;
  std::string error;  // with `outOfReach`, to follow the offset
  bool outOfReach = false;
};
DropPlan PlanDrop(float offset);
// For a drop that waited for its floor, with `budgetLeft` frames of its budget to go: the frames
// until the one that must see the press (0 while no floor hangs).
int FramesUntilWaitedDrop(float offset, int budgetLeft);
}  // namespace ostrel
