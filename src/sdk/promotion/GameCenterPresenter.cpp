/*
 * Stands in for a game-center screen by keeping a copy of the list and logging its size.
 */
#include "sdk/promotion/GameCenterPresenter.h"

#include "platform/App.h"

namespace ostrel::sdk {

void HeadlessGameCenterPresenter::Show(const std::vector<PromotedGame>& games) {
  games_ = games;
  showing_ = true;
  Log::Info("game center opened with " + std::to_string(games.size()) + " games");
}

}  // namespace ostrel::sdk
