// The underline quad on texts of the real glyph atlas: where it lies, how thick it is, which ink
// it samples, and the texts that get none.
#include <string>

#include "home/Underline.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Builds a canvas with a single text and its underline in place of the main scene, so each test
// changes only the text and the line's two settings.
class UnderlineTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    InputFeed::SetScreenSize({1080, 1920});  // one pixel per reference unit
    LoadScene([this] {
      SceneObject& canvas = CreateUIObject("Canvas", nullptr);
      canvas.AddComponent<Canvas>();
      SceneObject& o = CreateUIObject("Link", &canvas.transform());
      o.GetComponent<RectTransform>()->sizeDelta = {600, 120};
      text = &o.AddComponent<Text>();
      text->fontSize = 40;
      text->color = {0.2f, 0.4f, 0.9f, 1};
      line = &o.AddComponent<Underline>();
    });
    Step();
  }

  // The text's own quads, built without the underline.
  std::vector<UIVertex> Glyphs() {
    // The mesh is rebuilt only once it is marked dirty, so each change of the enabled state is
    // followed by SetMeshDirty. The result is a copy, which stays valid when the mesh is built
    // again with the line in it.
    line->SetEnabled(false);
    text->SetMeshDirty();
    std::vector<UIVertex> v = text->vertices();
    line->SetEnabled(true);
    text->SetMeshDirty();
    return v;
  }

  Text* text = nullptr;
  Underline* line = nullptr;
};

TEST_F(UnderlineTest, TheLineRunsUnderTheGlyphsAtItsOffsetAndThickness) {
  const struct {
    const char* text;
    float offset, thickness;
  } cases[] = {{"H", 1, 2}, {"H", 0, 2}, {"Hy!", 1, 2}, {"Privacy Policy", 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    text->SetText(c.text);
    line->LineOffset = c.offset;
    line->LineThickness = c.thickness;
    const std::vector<UIVertex> glyphs = Glyphs();
    const std::vector<UIVertex>& mesh = text->vertices();
    ASSERT_GE(glyphs.size(), 4u);
    // The underline adds exactly one quad, after those of the glyphs.
    ASSERT_EQ(mesh.size(), glyphs.size() + 4);

    // Each quad runs top left, top right, bottom right, bottom left, so index 3 is the first
    // glyph's lower left corner and size - 2 the last glyph's lower right.
    const glm::vec3 firstBottomLeft = glyphs[3].position;
    const glm::vec3 lastBottomRight = glyphs[glyphs.size() - 2].position;
    // Only the first and last glyphs count. In "Hy!" the tail of the y has no effect, while in
    // "Privacy Policy" the final y pulls the base down by half its depth. With offset 6 and
    // thickness 4 the line then spans base - 6 to base - 10.
    const float base = (firstBottomLeft.y + lastBottomRight.y) * 0.5f;
    const float top = base - c.offset, bottom = base - c.offset - c.thickness;
    const glm::vec3 expected[4] = {{firstBottomLeft.x, top, 0},
                                   {lastBottomRight.x, top, 0},
                                   {lastBottomRight.x, bottom, 0},
                                   {firstBottomLeft.x, bottom, 0}};
    for (int k = 0; k < 4; ++k) {
      const UIVertex& v = mesh[glyphs.size() + k];
      EXPECT_NEAR(v.position.x, expected[k].x, 1e-4f) << k;
      EXPECT_NEAR(v.position.y, expected[k].y, 1e-4f) << k;
      EXPECT_EQ(v.position.z, 0);
      EXPECT_EQ(v.color, text->color);
    }
  }
}

// Offset and thickness are left unset here, so this pins the defaults of 1 and 2.
TEST_F(UnderlineTest, OneGlyphGetsALineOneUnitBelowItAndTwoThick) {
  text->SetText("H");
  const std::vector<UIVertex> glyph = Glyphs();
  const std::vector<UIVertex>& mesh = text->vertices();
  ASSERT_EQ(glyph.size(), 4u);
  ASSERT_EQ(mesh.size(), 8u);
  const float glyphBottom = glyph[3].position.y;
  EXPECT_NEAR(mesh[4].position.y, glyphBottom - 1, 1e-4f);
  EXPECT_NEAR(mesh[4].position.y - mesh[7].position.y, 2, 1e-4f);
  EXPECT_NEAR(mesh[4].position.x, glyph[0].position.x, 1e-4f);
  EXPECT_NEAR(mesh[5].position.x, glyph[1].position.x, 1e-4f);
}

TEST_F(UnderlineTest, TheLineSamplesTheCentreOfTheAsterisk) {
  text->SetText("Policy");
  const std::vector<UIVertex>& mesh = text->vertices();
  CharacterInfo star;
  // Looked up at the text's own size and style, since the atlas entry depends on both.
  ASSERT_TRUE(Font::GetCharacterInfo('*', star, text->fontSize, text->fontStyle));
  const glm::vec2 centre = (star.uvBottomLeft + star.uvTopRight) * 0.5f;
  // All four corners share one point of the atlas, so the quad is filled evenly with that single
  // sample of ink.
  for (size_t k = mesh.size() - 4; k < mesh.size(); ++k) {
    EXPECT_NEAR(mesh[k].uv.x, centre.x, 1e-6f);
    EXPECT_NEAR(mesh[k].uv.y, centre.y, 1e-6f);
  }
  // Without this, a lookup that returned zeros would agree with a line that has no texture
  // coordinates at all.
  EXPECT_NE(centre, glm::vec2(0));
}

// Spaces produce no quads, so there is no first or last glyph to stretch a line between.
TEST_F(UnderlineTest, EmptyTextGetsNoLine) {
  for (const char* empty : {"", "   "}) {
    text->SetText(empty);
    EXPECT_TRUE(text->vertices().empty()) << '"' << empty << '"';
  }
}

TEST_F(UnderlineTest, WithoutATextTheUnderlineRemovesItself) {
  SceneObject& bare = CreateUIObject("Bare", &FindObject("Canvas").transform());
  Log::SetMuted(true);
  // The error count is a running total, so only the difference matters; it keeps counting while
  // the log is muted.
  const int before = Log::ErrorCount();
  bare.AddComponent<Underline>();
  // The removal is checked after a frame has run, not straight after AddComponent.
  Step();
  Log::SetMuted(false);
  EXPECT_EQ(Log::ErrorCount(), before + 1);
  EXPECT_EQ(bare.GetComponent<Underline>(), nullptr);
}

}  // namespace
}  // namespace ostrel::test
