/*
 * Builds interface elements by layering: Rect creates the rectangle, Picture and Label put a
 * graphic on it, and the buttons and bars combine those. Each builder creates the object under the
 * given parent and returns a reference to it or to its main component, so the caller can go on
 * adjusting it. The button with an icon finds its caption again by the child name "Label", so that
 * name has to stay the same in both TextButton versions.
 */
#include "content/UiKit.h"

namespace ostrel::kit {

SceneObject& Rect(Transform& parent, std::string name, const Place& place) {
  SceneObject& o = CreateUIObject(std::move(name), &parent);
  auto* rt = o.GetComponent<RectTransform>();
  // Both anchors share one point, so sizeDelta is the element's own size and does not grow with
  // the parent.
  rt->SetAnchors(place.anchor, place.anchor);
  rt->pivot = place.pivot;
  rt->sizeDelta = place.size;
  rt->anchoredPosition = place.pos;
  return o;
}

SceneObject& Fill(Transform& parent, std::string name) {
  SceneObject& o = CreateUIObject(std::move(name), &parent);
  o.GetComponent<RectTransform>()->Stretch();
  return o;
}

Image& Picture(Transform& parent, std::string name, std::shared_ptr<Sprite> sprite, const Place& place,
               glm::vec4 color) {
  Image& img = Rect(parent, std::move(name), place).AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  img.raycastTarget = false;
  return img;
}

Image& SlicedPicture(Transform& parent, std::string name, std::shared_ptr<Sprite> sprite, const Place& place,
                     glm::vec4 color) {
  Image& img = Picture(parent, std::move(name), std::move(sprite), place, color);
  img.type = ImageType::Sliced;
  return img;
}

Text& Label(Transform& parent, std::string name, std::string text, const Place& place,
            const TextStyle& style) {
  Text& t = Rect(parent, std::move(name), place).AddComponent<Text>();
  t.SetText(std::move(text));
  t.fontSize = style.fontSize;
  t.color = style.color;
  t.outlineColor = style.outline;
  t.fontStyle = style.style;
  t.fontFace = style.face;
  t.alignment = style.alignment;
  // The text stays on one line even when it is wider than its place.
  t.wrap = false;
  t.raycastTarget = false;
  return t;
}

TextStyle Headline(int fontSize) {
  // The values follow the member order of TextStyle; reordering its members means changing these
  // lists too.
  return {fontSize,        colors::kWhite,           colors::kOutline,
          FontStyle::Bold, TextAnchor::MiddleCenter, FontFace::Display};
}

TextStyle PanelTitle(int fontSize, glm::vec4 color) {
  return {fontSize, color, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleCenter, FontFace::Display};
}

TextStyle OnPanel(int fontSize, glm::vec4 color) {
  // Alignment, bold style and the Body face come from the defaults of TextStyle.
  return {fontSize, color, glm::vec4(0)};
}

Button& IconButton(Transform& parent, std::string name, Icon icon, const Place& place, glm::vec4 color) {
  Image& face = Picture(parent, std::move(name), sprites::Disc(), place, color);
  // Picture switched this off. The face needs it to receive taps, while the icon above keeps it
  // off and does not get in the way.
  face.raycastTarget = true;
  Transform& t = face.transform();
  Picture(t, "Icon", sprites::IconSprite(icon), {place.size * 0.5f, {0, 2}});
  return face.gameObject().AddComponent<Button>();
}

Button& TextButton(Transform& parent, std::string name, std::string caption, const Place& place,
                   glm::vec4 color, int fontSize) {
  Image& face = SlicedPicture(parent, std::move(name), sprites::ButtonFace(), place, color);
  face.raycastTarget = true;
  // The caption is inset from the face: a 400 x 120 button leaves it 360 x 90.
  Label(face.transform(), "Label", std::move(caption), {place.size - glm::vec2(40, 30), {0, 6}},
        Headline(fontSize));
  return face.gameObject().AddComponent<Button>();
}

Button& TextButton(Transform& parent, std::string name, std::string caption, Icon icon, const Place& place,
                   glm::vec4 color, int fontSize) {
  Button& b = TextButton(parent, std::move(name), std::move(caption), place, color, fontSize);
  Transform& face = b.transform();
  // The caption moves right to make room for the icon on its left.
  auto* label = face.Find("Label")->gameObject().GetComponent<RectTransform>();
  const float iconSize = place.size.y * 0.5f;
  // Shifting by half of what the width loses keeps the caption's right edge in place. On a 400 x
  // 120 button the icon is 60 wide, so the caption goes from 360 wide at x 0 to 288 wide at x 36,
  // and its right edge stays at 180.
  label->anchoredPosition.x = iconSize * 0.5f + 6;
  label->sizeDelta.x -= iconSize + 12;
  // x counts from the button's centre: -200 + 60 + 20 = -120 on a 400 x 120 button, so the icon
  // begins 50 units inside the left edge.
  Picture(face, "Icon", sprites::IconSprite(icon),
          {glm::vec2(iconSize), {-place.size.x * 0.5f + iconSize + 20, 6}});
  return b;
}

Slider& Bar(Transform& parent, std::string name, const Place& place, glm::vec4 track, glm::vec4 fill) {
  Image& back = SlicedPicture(parent, std::move(name), sprites::Pill(), place, track);
  Transform& t = back.transform();
  SceneObject& area = Fill(t, "FillArea");
  // Replaces the plain stretch from Fill with one that leaves 6 units on each side, where the
  // track shows around the fill.
  area.GetComponent<RectTransform>()->Stretch({6, 6, 6, 6});
  Image& fillImage = SlicedPicture(area.transform(), "Fill", sprites::Pill(), {}, fill);
  // Overrides the default Place passed above; the fill takes its size from the area, not from the
  // 100 x 100 default.
  fillImage.GetComponent<RectTransform>()->Stretch();
  Slider& s = back.gameObject().AddComponent<Slider>();
  // Set before the first value, so that SetValue already has a rectangle to act on.
  s.fillRect = fillImage.GetComponent<RectTransform>();
  s.SetValue(1);
  return s;
}

// Uses a bare Image instead of Picture, because Picture would switch raycastTarget off and taps
// would pass through.
Image& Backdrop(Transform& parent, std::string name) {
  SceneObject& o = Fill(parent, std::move(name));
  Image& img = o.AddComponent<Image>();
  img.sprite = sprites::Blank();
  img.color = {0, 0, 0, 0.5f};
  return img;
}

SceneObject& MakeCanvas(std::string name, int sortingOrder) {
  SceneObject& o = SceneObject::Create(std::move(name));
  // The root comes from SceneObject::Create and not CreateUIObject, so its RectTransform is added
  // here.
  o.AddComponent<RectTransform>();
  Canvas& c = o.AddComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  return o;
}

}  // namespace ostrel::kit
