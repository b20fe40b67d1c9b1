#pragma once
// The continue placement of the game-over screen: its revive button plays the rewarded video,
// and the video's one answer either resumes the stacking game or shows the result screen.
class GameOverPanel;

class GameOverRevive {
 public:
  // The revive button of `panel`.
  static void OnADButtonClick(GameOverPanel& panel);
  // The video's answer, called once per request.
  static void OnAdResult(GameOverPanel& panel, bool isSucceed);
};
