#pragma once
// Builders for the game's interface: rectangles, pictures, labels, buttons and bars in one style.
// Sizes and positions are canvas reference units (1080 x 1920). Pictures and labels ignore the
// pointer unless they are buttons or dialog backdrops, so taps reach the game behind them.
#include <string>

#include "content/UiSprites.h"
#include "platform/UI.h"

namespace ostrel::kit {

namespace colors {
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kInk{0.16f, 0.2f, 0.36f, 1};       // dark text on light panels
constexpr glm::vec4 kInkSoft{0.42f, 0.47f, 0.62f, 1};  // captions
constexpr glm::vec4 kOutline{0.1f, 0.14f, 0.3f, 0.85f};
constexpr glm::vec4 kGreen{0.3f, 0.8f, 0.36f, 1};
constexpr glm::vec4 kOrange{1, 0.62f, 0.18f, 1};
constexpr glm::vec4 kPink{0.98f, 0.36f, 0.5f, 1};
constexpr glm::vec4 kBlue{0.27f, 0.6f, 0.98f, 1};
constexpr glm::vec4 kGold{1, 0.8f, 0.2f, 1};
constexpr glm::vec4 kTrack{0.1f, 0.14f, 0.3f, 0.45f};
constexpr glm::vec4 kCream{1, 0.98f, 0.93f, 1};
}  // namespace colors

struct Place {
  glm::vec2 size{100};
  glm::vec2 pos{0};
  glm::vec2 anchor{0.5f};  // anchorMin = anchorMax
  glm::vec2 pivot{0.5f};
};

SceneObject& Rect(Transform& parent, std::string name, const Place& place);
// A rectangle that fills its parent.
SceneObject& Fill(Transform& parent, std::string name);

Image& Picture(Transform& parent, std::string name, std::shared_ptr<Sprite> sprite, const Place& place,
               glm::vec4 color = colors::kWhite);
Image& SlicedPicture(Transform& parent, std::string name, std::shared_ptr<Sprite> sprite, const Place& place,
                     glm::vec4 color = colors::kWhite);

struct TextStyle {
  int fontSize = 48;
  glm::vec4 color = colors::kWhite;
  glm::vec4 outline{0};
  FontStyle style = FontStyle::Bold;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  FontFace face = FontFace::Body;
};
Text& Label(Transform& parent, std::string name, std::string text, const Place& place,
            const TextStyle& style);
// White bold text with a dark outline, readable over the 3D scene, in the display face.
TextStyle Headline(int fontSize);
// Dark text in the display face for titles and numbers on light panels.
TextStyle PanelTitle(int fontSize, glm::vec4 color = colors::kInk);
// Dark text for light panels.
TextStyle OnPanel(int fontSize, glm::vec4 color = colors::kInk);

// A round button with an icon; its face is `color`.
Button& IconButton(Transform& parent, std::string name, Icon icon, const Place& place, glm::vec4 color);
// A rounded button with a caption and an optional icon before it.
Button& TextButton(Transform& parent, std::string name, std::string caption, const Place& place,
                   glm::vec4 color, int fontSize = 56);
Button& TextButton(Transform& parent, std::string name, std::string caption, Icon icon, const Place& place,
                   glm::vec4 color, int fontSize = 56);

// A display-only bar: a track and a fill that follows the value.
Slider& Bar(Transform& parent, std::string name, const Place& place, glm::vec4 track, glm::vec4 fill);

// A full-screen dimming backdrop that also catches taps meant for the game.
Image& Backdrop(Transform& parent, std::string name);

// The canvas root of a scene: a camera-independent overlay at the reference resolution.
SceneObject& MakeCanvas(std::string name, int sortingOrder = 0);

}  // namespace ostrel::kit
