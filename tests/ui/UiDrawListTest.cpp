#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// What the renderer receives: quads in screen pixels (origin bottom-left), straight-alpha colours,
// batches in draw order. At the default 540 x 960 window one reference unit is half a pixel.
class UiDrawListTest : public WorldFixture {
 protected:
  static SceneObject& MakeCanvas(const char* name, int order) {
    SceneObject& o = CreateUIObject(name, nullptr);
    o.AddComponent<Canvas>().sortingOrder = order;
    return o;
  }
  static SceneObject& Element(const char* name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = CreateUIObject(name, &parent.transform());
    auto* r = o.GetComponent<RectTransform>();
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
  }
  ui::DrawList Build() {
    ui::DrawList list;
    ui::BuildDrawList(list);
    return list;
  }
};

}  // namespace

TEST_F(UiDrawListTest, QuadsAreScreenPixelsInCanvasAndHierarchyOrder) {
  Text* label = nullptr;
  CanvasGroup* group = nullptr;
  Image* panel = nullptr;
  LoadScene([&] {
    // Enabled first but sorted above the main canvas, so drawn last.
    SceneObject& top = MakeCanvas("Top", 5);
    Element("Badge", top, {0, 0}, {40, 40}).AddComponent<Image>().color = {0, 0, 1, 1};
    SceneObject& main = MakeCanvas("Main", 0);
    SceneObject& plate = Element("Panel", main, {0, 0}, {200, 100});
    panel = &plate.AddComponent<Image>();
    panel->color = {1, 0, 0, 0.8f};
    group = &plate.AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    label = &Element("Label", plate, {0, 0}, {200, 100}).AddComponent<Text>();
    label->SetText("Go");
  });
  ui::DrawList list = Build();
  ASSERT_EQ(list.batches.size(), 3u);  // panel, label, badge
  EXPECT_EQ(list.batches[0].texture, nullptr);
  EXPECT_EQ(list.batches[1].texture, label->mainTexture());
  EXPECT_EQ(list.batches[0].indexCount, 6u);
  EXPECT_EQ(list.batches[1].indexCount, 2u * 6);
  EXPECT_EQ(list.batches[2].firstIndex, list.batches[1].firstIndex + list.batches[1].indexCount);

  // The panel: 200 x 100 units around the screen centre, corners from the top-left clockwise,
  // the group's alpha multiplied into the straight-alpha colour.
  const glm::vec2 corners[4] = {{220, 505}, {320, 505}, {320, 455}, {220, 455}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(list.vertices[i].position.x, corners[i].x, 1e-3f) << i;
    EXPECT_NEAR(list.vertices[i].position.y, corners[i].y, 1e-3f) << i;
    EXPECT_NEAR(list.vertices[i].color.a, 0.4f, 1e-5f);
    EXPECT_EQ(glm::vec3(list.vertices[i].color), glm::vec3(1, 0, 0));
  }
  // Glyph corners fall on whole pixels, inside the label's rect.
  for (uint32_t k = 0; k < list.batches[1].indexCount; ++k) {
    const glm::vec2 p = list.vertices[list.indices[list.batches[1].firstIndex + k]].position;
    EXPECT_EQ(p, glm::round(p));
    EXPECT_TRUE(p.x > 220 && p.x < 320 && p.y > 455 && p.y < 505) << p.x << "," << p.y;
  }
  // The badge of the higher canvas comes last.
  EXPECT_EQ(list.vertices[list.indices[list.batches[2].firstIndex]].color, glm::vec4(0, 0, 1, 1));

  // A fully faded group draws nothing of its subtree.
  group->alpha = 0;
  list = Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.vertices.size(), 4u);
  // So does a clear image that only catches taps, while its visible children still draw.
  group->alpha = 1;
  panel->color = {1, 0, 0, 0};
  list = Build();
  ASSERT_EQ(list.batches.size(), 2u);  // label, badge
  EXPECT_EQ(list.batches[0].texture, label->mainTexture());
}

TEST_F(UiDrawListTest, ScrollViewClipsItsContentToItsRect) {
  LoadScene([&] {
    SceneObject& main = MakeCanvas("Main", 0);
    SceneObject& view = Element("List", main, {0, 0}, {400, 400});
    view.AddComponent<Image>();
    view.AddComponent<ScrollRect>();
    Element("Row", view, {0, 0}, {400, 1200}).AddComponent<Image>();
    Element("After", main, {0, 0}, {10, 10}).AddComponent<Image>();
  });
  ui::DrawList list = Build();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_FALSE(list.batches[0].clip);  // the view's own background
  EXPECT_TRUE(list.batches[1].clip);
  EXPECT_EQ(list.batches[1].clipRect, glm::ivec4(170, 380, 200, 200));
  EXPECT_FALSE(list.batches[2].clip);  // a sibling after the view
}

}  // namespace ostrel::test
