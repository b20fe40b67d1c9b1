#pragma once
// How the promotion library's native game-center screen appears: a full-screen list of the
// configured games over the game window (title and package per row, a close button); tapping a
// row calls PromotionLibrary::OpenGame. Without a window the headless presenter stands in.
// Main thread only.
#include <vector>

#include "sdk/promotion/PromotionRules.h"

namespace ostrel::sdk {

class GameCenterPresenter {
 public:
  virtual ~GameCenterPresenter() = default;
  virtual void Show(const std::vector<PromotedGame>& games) = 0;
  virtual void Close() = 0;
  virtual bool IsShowing() const = 0;
};

// Logs the list it would show and keeps it until closed.
class HeadlessGameCenterPresenter : public GameCenterPresenter {
 public:
  void Show(const std::vector<PromotedGame>& games) override;
  void Close() override { showing_ = false; }
  bool IsShowing() const override { return showing_; }
  const std::vector<PromotedGame>& games() const { return games_; }

 private:
  bool showing_ = false;
  std::vector<PromotedGame> games_;
};

}  // namespace ostrel::sdk
