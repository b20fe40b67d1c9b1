#include <gtest/gtest.h>

#include <string>

#include "platform/Input.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

class UiTest : public WorldFixture {
 protected:
  // A canvas at the default 540 x 960 window.
  SceneObject& MakeCanvas(const char* name = "Canvas") {
    SceneObject& o = CreateUIObject(name, nullptr);
    o.AddComponent<Canvas>();
    return o;
  }
  static SceneObject& Box(const char* name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = CreateUIObject(name, &parent.transform());
    auto* r = o.GetComponent<RectTransform>();
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
  }
  // Presses and releases at a screen point, stepping the frames a player's tap takes.
  void Tap(glm::vec2 p) {
    InputFeed::PointerDown(p);
    InputFeed::PointerUp(p);
    Step(3);
  }
};

// Appends one quad after the text's glyphs, the way an underline does.
class ExtraQuad : public MeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>& v) override {
    ++calls;
    if (v.size() < 4) return;
    UIVertex t = v.back();
    for (int i = 0; i < 4; ++i) v.push_back(t);
  }
  void OnAtlasRebuilt() override { ++rebuilt; }
  std::string_view TypeName() const override { return "ExtraQuad"; }
  int calls = 0, rebuilt = 0;
};

}  // namespace

TEST_F(UiTest, AnchoredPositionsLandWhereExpectedAtTwoWindowSizes) {
  RectTransform* corner = nullptr;
  RectTransform* centre = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& a = Box("Corner", canvas, {-20, -40}, {200, 100});
    corner = a.GetComponent<RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->pivot = {1, 1};
    centre = Box("Centre", canvas, {0, 0}, {300, 300}).GetComponent<RectTransform>();
  });
  struct Case {
    glm::ivec2 screen;
    float scale;
  } cases[] = {{{540, 960}, 0.5f}, {{1080, 960}, 0.70710678f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    InputFeed::SetScreenSize(c.screen);
    const auto r = corner->screenRect();
    EXPECT_NEAR(r.max.x, c.screen.x - 20 * c.scale, 0.01f);
    EXPECT_NEAR(r.max.y, c.screen.y - 40 * c.scale, 0.01f);
    EXPECT_NEAR(r.size().x, 200 * c.scale, 0.01f);
    EXPECT_NEAR(r.size().y, 100 * c.scale, 0.01f);
    const auto m = centre->screenRect();
    EXPECT_NEAR(m.center().x, c.screen.x / 2.0f, 0.01f);
    EXPECT_NEAR(m.center().y, c.screen.y / 2.0f, 0.01f);
    EXPECT_NEAR(m.size().x, m.size().y, 0.01f);  // square stays square: no stretching
  }
}

TEST_F(UiTest, StretchedRectKeepsItsInsetsAndTransformFollowsThePivot) {
  RectTransform* panel = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    panel = Box("Panel", canvas, {0, 0}, {0, 0}).GetComponent<RectTransform>();
    panel->pivot = {0, 1};
    panel->Stretch({10, 20, 30, 40});
  });
  const auto r = panel->screenRect();  // scale 0.5 at 540 x 960
  EXPECT_NEAR(r.min.x, 5, 0.01f);
  EXPECT_NEAR(r.min.y, 10, 0.01f);
  EXPECT_NEAR(r.max.x, 540 - 15, 0.01f);
  EXPECT_NEAR(r.max.y, 960 - 20, 0.01f);
  Step();
  // In canvas units from the canvas centre: the pivot is the panel's top-left corner.
  EXPECT_NEAR(panel->transform().position().x, -540 + 10, 0.01f);
  EXPECT_NEAR(panel->transform().position().y, 960 - 40, 0.01f);
}

TEST_F(UiTest, ButtonUnderAnElementThatIsNoRaycastTargetStillGetsTheClick) {
  int clicks = 0;
  Image* cover = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& b = Box("Button", canvas, {0, 0}, {400, 200});
    b.AddComponent<Image>();
    b.AddComponent<Button>().AddListener([&] { ++clicks; });
    // Drawn later, so on top of the button.
    SceneObject& label = Box("Label", canvas, {0, 0}, {400, 200});
    cover = &label.AddComponent<Image>();
    cover->raycastTarget = false;
  });
  const glm::vec2 centre(270, 480);
  Tap(centre);
  EXPECT_EQ(clicks, 1);

  cover->raycastTarget = true;  // now the cover takes the tap
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE([&] {
    InputFeed::PointerMove(centre);
    Step();
    return UI::IsPointerOverUI();
  }());
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  int clicks = 0;
  Button* button = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& b = Box("Button", canvas, {0, 0}, {400, 200});
    b.AddComponent<Image>();
    button = &b.AddComponent<Button>();
    button->AddListener([&] { ++clicks; });
  });
  // Pressed on the button, released off it.
  InputFeed::PointerDown({270, 480});
  Step();
  EXPECT_TRUE(button->isPressed());
  InputFeed::PointerUp({10, 10});
  Step(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());

  button->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InactiveCanvasTakesNoPointer) {
  int clicks = 0;
  SceneObject* canvas = nullptr;
  LoadScene([&] {
    canvas = &MakeCanvas();
    SceneObject& b = Box("Button", *canvas, {0, 0}, {400, 200});
    b.AddComponent<Image>();
    b.AddComponent<Button>().AddListener([&] { ++clicks; });
  });
  canvas->SetActive(false);
  InputFeed::PointerMove({270, 480});
  Step();
  EXPECT_FALSE(UI::IsPointerOverUI());
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);

  canvas->SetActive(true);
  Step();
  EXPECT_TRUE(UI::IsPointerOverUI());
  glm::vec2 c;
  ASSERT_TRUE(UI::ScreenCenterOf(FindObject("Canvas/Button"), c));
  Tap(c);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, OneGlyphTextHasFourVerticesTopLeftTopRightBottomRightBottomLeft) {
  Text* text = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    text = &Box("Label", canvas, {0, 0}, {400, 200}).AddComponent<Text>();
    text->SetText("H");
    text->color = {1, 0, 0, 1};
  });
  const auto& v = text->vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_LT(v[0].position.x, v[1].position.x);
  EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);
  EXPECT_FLOAT_EQ(v[1].position.x, v[2].position.x);
  EXPECT_LT(v[2].position.y, v[1].position.y);
  EXPECT_FLOAT_EQ(v[3].position.x, v[0].position.x);
  EXPECT_FLOAT_EQ(v[3].position.y, v[2].position.y);
  EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
  // UVs follow the corners: top edge has the larger v.
  EXPECT_GT(v[0].uv.y, v[3].uv.y);
  EXPECT_GT(v[1].uv.x, v[0].uv.x);
  // Centred in its rect: the glyph straddles the pivot.
  EXPECT_LT(v[0].position.x, 0);
  EXPECT_GT(v[1].position.x, 0);
  // The glyph is 48 units tall at most (the font size).
  EXPECT_LT(v[0].position.y - v[3].position.y, 48);
  EXPECT_GT(v[0].position.y - v[3].position.y, 25);

  text->SetText("H i");  // spaces make no quad
  EXPECT_EQ(text->vertices().size(), 8u);
  text->SetText("");
  EXPECT_TRUE(text->vertices().empty());
}

TEST_F(UiTest, MeshHookAddsAQuadAndHearsThatTheAtlasWasRebuilt) {
  Text* text = nullptr;
  ExtraQuad* hook = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& label = Box("Label", canvas, {0, 0}, {600, 200});
    text = &label.AddComponent<Text>();
    text->SetText("Hi");
    hook = &label.AddComponent<ExtraQuad>();
  });
  EXPECT_EQ(text->vertices().size(), 12u);
  const int callsBefore = hook->calls;
  const glm::vec2 uvBefore = text->vertices()[2].uv;  // bottom-right moves when the atlas grows

  // Fill the shared atlas with big glyphs at new sizes until it has to grow.
  int rebuilt = 0;
  const int id = Font::AddAtlasRebuiltListener([&] { ++rebuilt; });
  for (int size = 301; size < 420 && rebuilt == 0; size += 7)
    Font::RequestCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", size);
  Font::RemoveAtlasRebuiltListener(id);
  ASSERT_GT(rebuilt, 0) << "the atlas never grew";
  EXPECT_EQ(hook->rebuilt, 1);
  // The text rebuilds with the new UVs, and the hook edits the new mesh.
  EXPECT_NE(text->vertices()[2].uv, uvBefore);
  EXPECT_EQ(hook->calls, callsBefore + 1);
  EXPECT_EQ(text->vertices().size(), 12u);
}

TEST_F(UiTest, TextWrapsAlignsAndShrinksToFit) {
  Text* text = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    text = &Box("Label", canvas, {0, 0}, {300, 400}).AddComponent<Text>();
    text->SetText("one two three four five");
    text->alignment = TextAnchor::UpperLeft;
  });
  const glm::vec2 size = text->preferredSize();
  EXPECT_LE(size.x, 300.5f);
  EXPECT_GT(size.y, 48 * 2);  // more than one line
  const auto& v = text->vertices();
  EXPECT_NEAR(v[0].position.x, -150, 6);  // starts at the left edge
  EXPECT_LE(v[0].position.y, 200);        // below the top edge

  // One line that is too wide shrinks to the rect's width.
  text->wrap = false;
  EXPECT_GT(text->preferredSize().x, 300);
  text->bestFit = true;
  EXPECT_LE(text->preferredSize().x, 301);
  EXPECT_LT(text->preferredSize().y, 48 * 1.5f);
}

TEST_F(UiTest, WrappedLinesStayInsideTheRectAtEveryWidth) {
  Text* text = nullptr;
  RectTransform* rect = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& box = Box("Label", canvas, {0, 0}, {300, 800});
    rect = box.GetComponent<RectTransform>();
    text = &box.AddComponent<Text>();
    text->SetText("Welcome to Ostrel! Tap the glowing district to fly in and start building your island.");
    text->alignment = TextAnchor::UpperLeft;
  });
  // Every width puts some word's first letter exactly where the line overflows.
  for (float width = 240; width <= 900; width += 7) {
    rect->sizeDelta = {width, 800};
    text->SetMeshDirty();
    for (const UIVertex& v : text->vertices()) {
      ASSERT_GE(v.position.x, -width / 2 - 6) << "width " << width;
      ASSERT_LE(v.position.x, width / 2 + 6) << "width " << width;
    }
  }
}

TEST_F(UiTest, FilledSlicedAndSliderShapesFollowTheirValues) {
  Image* image = nullptr;
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    image = &Box("Ring", canvas, {0, 0}, {200, 200}).AddComponent<Image>();
    SceneObject& bar = Box("Bar", canvas, {0, -300}, {400, 40});
    slider = &bar.AddComponent<Slider>();
    fill = Box("Fill", bar, {0, 0}, {0, 0}).GetComponent<RectTransform>();
    fill->Stretch();
    slider->fillRect = fill;
  });
  std::vector<UIVertex> mesh;
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = 0;  // bottom
  image->fillAmount = 0.5f;
  image->PopulateMesh(mesh);
  ASSERT_FALSE(mesh.empty());
  // Clockwise from the bottom, half a turn covers the left half.
  for (const UIVertex& v : mesh) EXPECT_LE(v.position.x, 1e-3f);
  image->fillClockwise = false;
  image->PopulateMesh(mesh);
  for (const UIVertex& v : mesh) EXPECT_GE(v.position.x, -1e-3f);
  image->fillAmount = 0;
  image->PopulateMesh(mesh);
  EXPECT_TRUE(mesh.empty());

  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.25f;
  image->PopulateMesh(mesh);
  ASSERT_EQ(mesh.size(), 4u);
  EXPECT_FLOAT_EQ(mesh[1].position.x, -50);  // a quarter of 200 from the left edge at -100

  auto texture = std::make_shared<Texture>(64, 64);
  image->sprite = Sprite::FromTexture(texture, "panel", {16, 16, 16, 16});
  image->type = ImageType::Sliced;
  image->PopulateMesh(mesh);
  EXPECT_EQ(mesh.size(), 9u * 4);

  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_NEAR(fill->screenRect().size().x, 200, 0.01f);  // 400 units at scale 0.5
}

TEST_F(UiTest, ScrollViewNormalisedPositionMovesTheContent) {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& view = Box("List", canvas, {0, 0}, {400, 400});
    view.AddComponent<Image>();  // the view must be hit to be dragged
    scroll = &view.AddComponent<ScrollRect>();
    content = Box("Content", view, {0, 0}, {400, 1200}).GetComponent<RectTransform>();
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->pivot = {0.5f, 1};
    scroll->content = content;
  });
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);  // top of the content at the top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);

  // Dragging up by 100 pixels (200 units at scale 0.5) scrolls towards the bottom.
  InputFeed::PointerDown({270, 480});
  Step();
  InputFeed::PointerMove({270, 580});
  Step();
  InputFeed::PointerUp({270, 580});
  Step();
  EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-2f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-3f);
}

TEST_F(UiTest, DraggingAScrollViewScrollsWithoutClickingAndPanelsAboveItBlockTheDrag) {
  int clicks = 0;
  RectTransform* content = nullptr;
  SceneObject* popup = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& view = Box("List", canvas, {0, 0}, {400, 400});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    SceneObject& c = Box("Content", view, {0, 0}, {400, 1200});
    content = c.GetComponent<RectTransform>();
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->pivot = {0.5f, 1};
    scroll.content = content;
    SceneObject& item = Box("Item", c, {0, 300}, {400, 600});  // under the view's centre
    item.AddComponent<Image>();
    item.AddComponent<Button>().AddListener([&] { ++clicks; });
    popup = &CreateUIObject("Popup", nullptr);
    popup->AddComponent<Canvas>().sortingOrder = 10;
    Box("Panel", *popup, {0, 0}, {1000, 1000}).AddComponent<Image>();
    popup->SetActive(false);
  });
  auto drag = [&](float dy) {
    InputFeed::PointerDown({270, 480});
    Step();
    for (int i = 1; i <= 5; ++i) {
      InputFeed::PointerMove({270, 480 + dy * i / 5});
      Step();
    }
    InputFeed::PointerUp({270, 480 + dy});
    Step(2);
  };
  drag(60);  // 120 units at scale 0.5
  EXPECT_NEAR(content->anchoredPosition.y, 120, 1e-2f);
  EXPECT_EQ(clicks, 0);
  Tap({270, 480});  // a tap without travel still clicks the item
  EXPECT_EQ(clicks, 1);

  popup->SetActive(true);
  drag(60);
  EXPECT_NEAR(content->anchoredPosition.y, 120, 1e-2f);
}

TEST_F(UiTest, DisplayStateFollowsFieldsSetBeforeTheFirstFrame) {
  RectTransform* fill = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& bar = Box("Bar", canvas, {0, 0}, {400, 40});
    auto& slider = bar.AddComponent<Slider>();
    fill = Box("Fill", bar, {0, 0}, {0, 0}).GetComponent<RectTransform>();
    fill->Stretch();
    slider.fillRect = fill;
    text = &Box("Label", canvas, {0, 300}, {400, 200}).AddComponent<Text>();
    text->SetText("H");
    SceneObject& group = Box("Locked", canvas, {0, -300}, {200, 200});
    group.AddComponent<CanvasGroup>().interactable = false;
    SceneObject& b = Box("Button", group, {0, 0}, {200, 200});
    b.AddComponent<Image>();
    button = &b.AddComponent<Button>();
    button->AddListener([&] { ++clicks; });
  });
  Step();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0);  // value 0 shows an empty bar from the start

  // Moving the pivot moves the glyphs relative to it.
  const float before = text->vertices()[0].position.x;
  text->GetComponent<RectTransform>()->pivot = {0, 0.5f};
  EXPECT_NEAR(text->vertices()[0].position.x - before, 200, 1);

  // An outline is drawn, but modifiers and the mesh still see one quad per glyph.
  text->outlineColor = {0, 0, 0, 1};
  EXPECT_EQ(text->vertices().size(), 4u);
  std::vector<UIVertex> drawn;
  text->PopulateMesh(drawn);
  EXPECT_EQ(drawn.size(), 5u * 4);
  text->shadowColor = {0, 0, 0, 0.5f};
  text->PopulateMesh(drawn);
  ASSERT_EQ(drawn.size(), 6u * 4);
  EXPECT_FLOAT_EQ(drawn[0].position.x, text->vertices()[0].position.x + text->shadowOffset.x);
  EXPECT_FLOAT_EQ(drawn[0].color.a, 0.5f);

  // A group that is not interactable stops clicks, scripted or tapped.
  button->Click();
  Tap({270, 480 - 150});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, AnchoredPositionColourAndFillAreTweenTargets) {
  RectTransform* rect = nullptr;
  Image* image = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    SceneObject& o = Box("Panel", canvas, {0, 0}, {100, 100});
    rect = o.GetComponent<RectTransform>();
    image = &o.AddComponent<Image>();
  });
  rect->TweenAnchorPos({0, 300}, 0.5f).SetEase(Ease::Linear);
  image->TweenColor({1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
  image->TweenFill(0, 0.5f).SetEase(Ease::Linear);
  Step(15);  // a quarter second at 1/60 s
  EXPECT_NEAR(rect->anchoredPosition.y, 150, 1);
  EXPECT_NEAR(image->color.g, 0.5f, 0.01f);
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.01f);
  Step(20);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 300);
  EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(image->fillAmount, 0);
}

TEST_F(UiTest, LinesBreakAtNewlinesAndAlignToTheirEdges) {
  Text* text = nullptr;
  LoadScene([&] {
    SceneObject& canvas = MakeCanvas();
    text = &Box("Label", canvas, {0, 0}, {600, 400}).AddComponent<Text>();
    text->SetText("AB\nC");
    text->alignment = TextAnchor::LowerRight;
    text->wrap = false;
  });
  const auto& v = text->vertices();
  ASSERT_EQ(v.size(), 3u * 4);
  // "C" sits on the lower line, right-aligned: its right edge near the rect's right edge (300).
  const UIVertex& cTopRight = v[2 * 4 + 1];
  EXPECT_NEAR(cTopRight.position.x, 300, 6);
  EXPECT_LT(v[2 * 4 + 3].position.y, v[3].position.y);  // below the first line
  EXPECT_GE(v[2 * 4 + 3].position.y, -200 - 1);         // but inside the rect's bottom
  // "B" ends near the right edge too.
  EXPECT_NEAR(v[1 * 4 + 1].position.x, 300, 6);

  text->alignment = TextAnchor::UpperLeft;
  EXPECT_NEAR(text->vertices()[0].position.x, -300, 6);
  EXPECT_LE(text->vertices()[0].position.y, 200);
  EXPECT_GT(text->vertices()[0].position.y, 200 - 48);
}

}  // namespace ostrel::test
