/*
 * Paints the overlays' pictures in code at first use and keeps each in a function-local static, so
 * later calls share one sprite.
 */
#include "sdk/common/OverlaySprites.h"

#include "platform/SpritePainter.h"

namespace ostrel::sdk {

std::shared_ptr<Sprite> OverlayRoundedSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto texture = std::make_shared<Texture>(64, 64);
    SpritePainter(*texture).FillRoundedRect({0, 0}, {64, 64}, 24, glm::vec4(1));
    // The 26-pixel border covers the 24-pixel corners, so stretching affects the straight middle,
    // 64 - 2 * 26 = 12 pixels.
    return Sprite::FromTexture(texture, "overlay_rounded", glm::vec4(26));
  }();
  return sprite;
}

std::shared_ptr<Sprite> OverlayCloseSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto texture = std::make_shared<Texture>(96, 96);
    SpritePainter painter(*texture);
    painter.FillCircle({48, 48}, 46, glm::vec4(1));
    painter.DrawIcon(Icon::Close, {48, 48}, 44, {0.12f, 0.14f, 0.24f, 1});
    return Sprite::FromTexture(texture, "overlay_close");
  }();
  return sprite;
}

}  // namespace ostrel::sdk
