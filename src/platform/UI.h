#pragma once
// User interface: canvases scaled from a 1080 x 1920 reference, rectangles with anchors and pivot,
// images, raw images, texts over the glyph atlas, buttons, sliders, scroll views, and the
// pointer-over-UI test. Layout and hit tests run headless exactly as in a window. Main thread only.
//
// Sections: [Canvas] [RectTransform] [Graphics] [Text] [Controls] [Queries]
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Tween.h"

namespace ostrel {

// [Canvas] ------------------------------------------------------------------------------------
// The root of a UI tree. Its rect covers the screen, in reference units scaled to the window by
// matching width or height (0 = width, 1 = height, between = blend in log space).
class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws on top and is hit first
  // Pixels per reference unit for the current screen size.
  float scaleFactor() const;
  std::string_view TypeName() const override { return "Canvas"; }
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
  static const std::vector<Canvas*>& Active();  // enabled canvases on active objects, by sortingOrder
};

// A fade and input switch over a whole subtree.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  std::string_view TypeName() const override { return "CanvasGroup"; }
  void Describe(FieldWriter& out) const override;
};

// [RectTransform] -----------------------------------------------------------------------------
// Every UI object carries one. Units are reference units; (0, 0) anchors are the parent's
// bottom-left. The object's Transform local scale scales the rect about its pivot and its local z
// rotation turns it (for spinners); its position is kept at the rect's pivot in canvas space.
class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0};
  glm::vec2 sizeDelta{100};

  // Convenience set-ups.
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void Stretch(glm::vec4 insets = glm::vec4(0));  // fill the parent: left, bottom, right, top insets
  // The rect in the parent's space (origin at the parent's bottom-left), unscaled.
  struct Rect {
    glm::vec2 min{0}, max{0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  };
  Rect rect() const;        // in local units, origin at the pivot
  Rect screenRect() const;  // in screen pixels, origin bottom-left, with scales applied
  glm::vec2 ScreenCenter() const { return screenRect().center(); }
  bool ContainsScreenPoint(glm::vec2 pixel) const;
  RectTransform* parentRect() const;
  Canvas* canvas() const;
  // Anchored-position and size tweens (DOAnchorPos, DOSizeDelta); they end with the component.
  Tweener& TweenAnchorPos(glm::vec2 to, float duration);
  Tweener& TweenAnchorPosY(float to, float duration);
  Tweener& TweenSizeDelta(glm::vec2 to, float duration);

  std::string_view TypeName() const override { return "RectTransform"; }
  void Describe(FieldWriter& out) const override;
};

// Adds a RectTransform (and makes the object a UI object) under `parent`.
SceneObject& CreateUIObject(std::string name, Transform* parent);

// [Graphics] ----------------------------------------------------------------------------------
// A picture region of a texture, with a nine-slice border in pixels for stretching panels.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 (v from the bottom)
  glm::vec4 border{0};       // left, bottom, right, top pixels kept unstretched
  float pixelsPerUnit = 1;   // reference units per texture pixel = 1 / pixelsPerUnit
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name,
                                             glm::vec4 border = glm::vec4(0));
};

struct UIVertex {
  glm::vec3 position{0};  // local units, origin at the rect's pivot
  glm::vec4 color{1};
  glm::vec2 uv{0};
};

// Base of every drawn element.
class Graphic : public Component {
 public:
  glm::vec4 color{1};
  bool raycastTarget = true;
  // Colour tween (DOColor), fade (alpha only).
  Tweener& TweenColor(glm::vec4 to, float duration);
  Tweener& TweenFade(float alpha, float duration);
  void DescribeUi(Json& ui) const override;
  void SetVerticesDirty() { ++meshVersion_; }
  uint64_t meshVersion() const { return meshVersion_; }

  // The element's quads in local units (origin at the rect's pivot), four vertices per quad in the
  // order top-left, top-right, bottom-right, bottom-left, after the mesh modifiers of its object.
  virtual void PopulateMesh(std::vector<UIVertex>& out) = 0;
  // The texture the quads sample; null draws plain colour.
  virtual const Texture* mainTexture() const { return nullptr; }

 protected:
  // Lets the mesh modifiers on the same object edit a freshly built mesh.
  void ApplyModifiers(std::vector<UIVertex>& vertices) const;
  uint64_t meshVersion_ = 1;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool preserveAspect = false;
  Tweener& TweenFill(float to, float duration);
  std::string_view TypeName() const override { return "Image"; }
  void DescribeUi(Json& ui) const override;
  void PopulateMesh(std::vector<UIVertex>& out) override;
  const Texture* mainTexture() const override { return sprite ? sprite->texture.get() : nullptr; }
};

// Any texture, e.g. a video frame or a downloaded picture.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in UV units
  std::string_view TypeName() const override { return "RawImage"; }
  void DescribeUi(Json& ui) const override;
  void PopulateMesh(std::vector<UIVertex>& out) override;
  const Texture* mainTexture() const override { return texture.get(); }
};

// [Text] --------------------------------------------------------------------------------------
enum class FontStyle { Normal, Bold, Italic, BoldItalic };
// Body: DejaVu Sans, for running text. Display: a rounded face for titles, numbers and buttons.
enum class FontFace { Body, Display };
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Information about one glyph of the shared font at a size and style (pixels at that size).
struct CharacterInfo {
  uint32_t codepoint = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  FontFace face = FontFace::Body;
  float advance = 0;
  glm::vec2 minXY{0}, maxXY{0};  // glyph box relative to the pen on the baseline, y up
  glm::vec2 uvBottomLeft{0}, uvTopRight{0};
};

struct Font {
  // Makes sure the glyphs of `text` are in the atlas (may rebuild it).
  static void RequestCharacters(std::string_view text, int size, FontStyle style = FontStyle::Normal,
                                FontFace face = FontFace::Body);
  // False when the character was never requested at that size, style and face.
  static bool GetCharacterInfo(uint32_t codepoint, CharacterInfo& out, int size,
                               FontStyle style = FontStyle::Normal, FontFace face = FontFace::Body);
  static float LineHeight(int size, FontStyle style = FontStyle::Normal, FontFace face = FontFace::Body);
  // Called after the atlas was rebuilt (all UVs changed). Returns an id for removal.
  static int AddAtlasRebuiltListener(std::function<void()> listener);
  static void RemoveAtlasRebuiltListener(int id);
};

// A component on the same object as a Text (or Image) that edits its mesh after it is built.
class MeshModifier : public Component {
 public:
  // Four vertices per quad; glyph quads in the order top-left, top-right, bottom-right, bottom-left.
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
  // The font atlas changed; rebuild anything that holds UVs.
  virtual void OnAtlasRebuilt() {}
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // Room for texts up to `bytes` long, made now, for a text that shows long lines later in play.
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  int fontSize = 48;
  FontStyle fontStyle = FontStyle::Normal;
  FontFace fontFace = FontFace::Body;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // wrap at the rect's width
  float lineSpacing = 1;
  bool bestFit = false;           // shrink to fit the rect
  glm::vec4 outlineColor{0};      // alpha 0 = no outline
  glm::vec4 shadowColor{0};       // alpha 0 = no drop shadow
  glm::vec2 shadowOffset{3, -4};  // reference units
  // The built mesh: one quad per visible glyph (plus quads added by modifiers).
  const std::vector<UIVertex>& vertices();
  // Width and height of the laid-out text in reference units.
  glm::vec2 preferredSize();
  // Rebuilds the mesh at the next draw or query.
  void SetMeshDirty() { SetVerticesDirty(); }
  std::string_view TypeName() const override { return "Text"; }
  void DescribeUi(Json& ui) const override;
  void OnCreate() override;
  void OnDestroy() override;
  void PopulateMesh(std::vector<UIVertex>& out) override;
  const Texture* mainTexture() const override;
  ~Text() override;

 private:
  void Rebuild();
  void Listen();
  std::string text_;
  std::vector<UIVertex> vertices_;
  glm::vec2 preferred_{0};
  uint64_t builtVersion_ = 0;
  int builtPixelSize_ = 0;
  glm::vec2 builtRectSize_{0};
  glm::vec2 builtRectMin_{0};
  float outlineOffset_ = 1;
  uint64_t builtSettings_ = 0;
  int listenerId_ = 0;
};

// [Controls] ----------------------------------------------------------------------------------
// Fires on release over the button that was pressed. Presses scale the button a little.
class Button final : public Component {
 public:
  Button();
  bool interactable = true;
  std::vector<Callback<void()>> onClick;
  void AddListener(Callback<void()> fn) { onClick.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick.clear(); }
  void Click();  // as if pressed and released (interactable buttons only)
  float pressedScale = 0.94f;
  // Held down by the pointer right now (drawn at pressedScale).
  bool isPressed() const { return pressed_; }
  std::string_view TypeName() const override { return "Button"; }
  void Describe(FieldWriter& out) const override;

 private:
  friend class UiInput;
  bool pressed_ = false;
};

// A bar with a fill rect; value in [minValue, maxValue]. The fill's anchorMax.x follows the value.
class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1;
  float value() const { return value_; }
  void SetValue(float v);
  Ref<RectTransform> fillRect;
  bool interactable = false;  // the game's bars are display only
  std::vector<Callback<void(float)>> onValueChanged;
  float normalizedValue() const;
  Tweener& TweenValue(float to, float duration);
  std::string_view TypeName() const override { return "Slider"; }
  void DescribeUi(Json& ui) const override;
  void OnCreate() override { ApplyFill(); }
  void OnEnable() override { ApplyFill(); }

 private:
  void ApplyFill();
  float value_ = 0;
};

// A viewport over a larger content rect, dragged by the pointer. Normalised position 0 = bottom
// (or left), 1 = top (or right).
class ScrollRect final : public Component {
 public:
  Ref<RectTransform> content;
  bool horizontal = false, vertical = true;
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  std::string_view TypeName() const override { return "ScrollRect"; }
  void Describe(FieldWriter& out) const override;
  void OnUpdate() override;

 private:
  bool dragging_ = false;
  glm::vec2 lastPointer_{0};
};

// [Queries] -----------------------------------------------------------------------------------
struct UI {
  // Whether the pointer hits any raycast-target element of an active canvas.
  static bool IsPointerOverUI();
  // The topmost raycast-target element under a screen point, or null.
  static SceneObject* Raycast(glm::vec2 screenPoint);
  // The centre of a UI element in screen pixels; false when the object is not a UI element.
  static bool ScreenCenterOf(const SceneObject& object, glm::vec2& out);
};

}  // namespace ostrel
