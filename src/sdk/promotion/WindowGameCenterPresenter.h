#pragma once
// The promotion library's native game-center screen in the game window: a full-screen list of the
// configured games above the game and its UI (title and package per row, a close button). A tap
// on a row opens its game through PromotionLibrary::OpenGame. Main thread only.
#include <memory>
#include <vector>

#include "platform/Scene.h"
#include "platform/UI.h"
#include "sdk/promotion/GameCenterPresenter.h"

namespace ostrel::sdk {

class WindowGameCenterPresenter : public GameCenterPresenter,
                                  public std::enable_shared_from_this<WindowGameCenterPresenter> {
 public:
  // Above the game's canvases, below the ad overlay.
  static constexpr int kSortingOrder = 31000;

  void Show(const std::vector<PromotedGame>& games) override;
  void Close() override;
  bool IsShowing() const override;

  // The viewer's hands, as the buttons use them.
  void PressRow(size_t index);

  // The root object (persistent); null before first use.
  SceneObject* screen() const { return screen_.get(); }

 private:
  void Build();
  void BuildRows();

  Ref<SceneObject> screen_;
  Ref<SceneObject> list_;
  Ref<Text> empty_;
  std::vector<PromotedGame> games_;
};

// Main thread, once a window exists: the native game-center screen appears in it from then on.
void InstallWindowGameCenterPresenter();

}  // namespace ostrel::sdk
