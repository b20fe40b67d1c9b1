#pragma once
// Where the hanging floor will land if a tap reaches the game in a coming frame: the crane's swing
// pose in that frame, the fall under the drop force and gravity in physics steps, and the sway of
// the top floor until the touch. Used by the `drop` script action and the autoplay bot.

struct DropPrediction {
  bool valid = false;
  float offset = 0;  // signed fraction of the top floor's width (ground floor: of its own width)
  int frames = 0;    // frames from the tap to the touch
};

class DropPredictor {
 public:
  // True while a floor hangs on the crane and a tap would drop it.
  static bool CanDrop();
  // The landing of a tap that the game sees `framesAhead` frames from now (1 = the coming frame).
  static DropPrediction Predict(float dt, int framesAhead = 1);
  // The first coming frame (1 = the next) whose tap lands within `tolerance` of `offset`, else
  // the best frame within `maxFrames`; `error` gets the predicted miss of the chosen frame.
  // 0 when no floor hangs.
  static int FramesUntil(float offset, float dt, float tolerance, int maxFrames, float* error = nullptr);
  // An offset to aim at for a player of `skill` 0..1: mostly near the centre for a high skill,
  // with a long tail, so every grade and now and then a miss occurs. Draws from the game's random.
  static float AimOffset(float skill);
};
