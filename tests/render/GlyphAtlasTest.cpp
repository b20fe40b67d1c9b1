/*
 * Asks an atlas for characters, looks their metrics up again and sums the coverage of the texels
 * their UVs point at, so metrics, UVs and pixels are checked together. A glyph has to be requested
 * before a lookup finds it. UVs taken before the atlas grows no longer fit the larger texture, so
 * the tests fetch the glyph again after growth. Later tests cover an atlas emptied at its size
 * limit, a second font face and UTF-8 decoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/GlyphAtlas.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel::test {
using render::FontStyle;
using render::GlyphAtlas;
using render::GlyphInfo;

namespace {

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without fonts.
    if (!atlas.LoadDefaultFonts()) GTEST_FAIL() << "no font in " << Files::AssetsDir() << "/Fonts";
  }
  // Sum of coverage inside a glyph's rectangle, found through its UVs.
  int InkThroughUVs(const GlyphInfo& g) const {
    const Texture& t = *atlas.texture();
    // Adding 0.5 rounds to the nearest texel: a product of 4.9999 must give column 5, where plain
    // truncation would give 4.
    const int x0 = static_cast<int>(g.uvMin.x * t.width() + 0.5f);
    // V runs upwards while rows count from the top, so the upper edge comes from uvMax.y: 0.75 in
    // a texture 64 high gives row 16.
    const int y0 = static_cast<int>((1 - g.uvMax.y) * t.height() + 0.5f);
    int sum = 0;
    for (int y = 0; y < g.pixelSize.y; ++y)
      for (int x = 0; x < g.pixelSize.x; ++x) sum += t.GetPixel(x0 + x, y0 + y).a;
    return sum;
  }
  // Starts at 64 pixels and may grow to 2048.
  GlyphAtlas atlas{64, 2048};
};

}  // namespace

TEST_F(GlyphAtlasTest, RequestedGlyphsHaveMetricsUVsAndInk) {
  ASSERT_TRUE(atlas.RequestCharacters("Ag ", 32));
  GlyphInfo a, g, space;
  ASSERT_TRUE(atlas.GetGlyph('A', 32, FontStyle::Normal, a));
  ASSERT_TRUE(atlas.GetGlyph('g', 32, FontStyle::Normal, g));
  ASSERT_TRUE(atlas.GetGlyph(' ', 32, FontStyle::Normal, space));
  GlyphInfo absent;
  // Character, style and size must all match a request; a near match is not substituted.
  EXPECT_FALSE(atlas.GetGlyph('B', 32, FontStyle::Normal, absent));
  EXPECT_FALSE(atlas.GetGlyph('A', 32, FontStyle::Bold, absent));
  EXPECT_FALSE(atlas.GetGlyph('A', 33, FontStyle::Normal, absent));

  EXPECT_GT(a.advance, 15);
  EXPECT_GT(a.pixelSize.y, 18);
  EXPECT_NEAR(a.bearing.y, a.pixelSize.y, 1);  // a capital sits on the baseline
  EXPECT_LT(g.bearing.y, g.pixelSize.y);       // a descender reaches below it
  EXPECT_EQ(space.pixelSize, glm::ivec2(0));
  EXPECT_GT(space.advance, 5);
  for (const GlyphInfo* info : {&a, &g}) {
    EXPECT_LT(info->uvMin.x, info->uvMax.x);
    EXPECT_LT(info->uvMin.y, info->uvMax.y);
    EXPECT_GE(info->uvMin.x, 0);
    EXPECT_LE(info->uvMax.y, 1);
    // As much coverage as twenty fully opaque texels, so an almost blank rectangle fails.
    EXPECT_GT(InkThroughUVs(*info), 255 * 20);
  }
  const auto m = atlas.Metrics(32);
  EXPECT_GT(m.ascender, 20);
  EXPECT_LT(m.descender, 0);
  EXPECT_GE(m.lineHeight, 32);
}

TEST_F(GlyphAtlasTest, GrowingTellsListenersOnceAndKeepsEarlierGlyphs) {
  ASSERT_TRUE(atlas.RequestCharacters("W", 40));
  GlyphInfo before;
  ASSERT_TRUE(atlas.GetGlyph('W', 40, FontStyle::Normal, before));
  // Summed now because InkThroughUVs reads the atlas's current texture, which the growth below
  // changes.
  const int inkBefore = InkThroughUVs(before);
  const int sizeBefore = atlas.texture()->width();

  int told = 0;
  const int id = atlas.AddRebuildListener([&] { ++told; });
  // Asking again for a glyph already there changes nothing.
  atlas.RequestCharacters("W", 40);
  EXPECT_EQ(told, 0);

  ASSERT_TRUE(atlas.RequestCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 40, FontStyle::Bold));
  EXPECT_GT(atlas.texture()->width() * atlas.texture()->height(), sizeBefore * sizeBefore);
  // One request tells listeners once, however far the atlas had to grow for its 36 glyphs.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(atlas.rebuildCount(), 1);

  GlyphInfo after;
  ASSERT_TRUE(atlas.GetGlyph('W', 40, FontStyle::Normal, after));
  // The glyph keeps its texel position and only the divisor changes: an edge at texel 32 is at 0.5
  // of 64 but 0.25 of 128.
  EXPECT_EQ(after.atlasPosition, before.atlasPosition);
  EXPECT_NE(after.uvMax, before.uvMax);  // UVs follow the new texture size
  EXPECT_EQ(InkThroughUVs(after), inkBefore);

  atlas.RemoveRebuildListener(id);
  atlas.RequestCharacters("abcdefghijklmnopqrstuvwxyz", 60, FontStyle::Italic);
  EXPECT_EQ(told, 1);
}

TEST_F(GlyphAtlasTest, FullAtlasAtItsLargestSizeStartsOverWithTheNewRequest) {
  GlyphAtlas small(32, 64);
  ASSERT_TRUE(small.LoadDefaultFonts());
  int told = 0;
  small.AddRebuildListener([&] { ++told; });
  // One new letter at a time until the atlas has grown to its limit and had to empty.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  size_t last = 0;
  int before = 0;
  for (; last < letters.size(); ++last) {
    before = told;
    ASSERT_TRUE(small.RequestCharacters(letters.substr(last, 1), 30));
    GlyphInfo first;
    // Losing 'A' shows that the atlas was emptied; `last` then names the letter that caused it and
    // `before` holds the count just ahead of that request.
    if (!small.GetGlyph('A', 30, FontStyle::Normal, first)) break;
  }
  ASSERT_LT(last, letters.size()) << "the atlas never emptied";
  EXPECT_EQ(told, before + 1);
  GlyphInfo newest;
  EXPECT_TRUE(small.GetGlyph(letters[last], 30, FontStyle::Normal, newest));
  EXPECT_EQ(small.texture()->width(), 64);

  // A glyph larger than the whole atlas cannot be had.
  Log::SetMuted(true);
  EXPECT_FALSE(small.RequestCharacters("W", 200));
  Log::SetMuted(false);
}

// Titles and buttons ask for the display face; its glyphs are kept apart from the body's, and an
// atlas without it draws them in the body face instead of leaving them empty.
TEST_F(GlyphAtlasTest, TheDisplayFaceHasGlyphsOfItsOwnAndFallsBackToTheBody) {
  using render::FontFace;
  ASSERT_TRUE(atlas.RequestCharacters("Gm", 40, FontStyle::Bold, FontFace::Display));
  GlyphInfo body, display;
  EXPECT_FALSE(atlas.GetGlyph('m', 40, FontStyle::Bold, body, FontFace::Body));  // not asked for yet
  ASSERT_TRUE(atlas.RequestCharacters("Gm", 40, FontStyle::Bold, FontFace::Body));
  ASSERT_TRUE(atlas.GetGlyph('m', 40, FontStyle::Bold, body, FontFace::Body));
  ASSERT_TRUE(atlas.GetGlyph('m', 40, FontStyle::Bold, display, FontFace::Display));
  EXPECT_NE(body.atlasPosition, display.atlasPosition);
  // Differing advances show two separate fonts, not one font stored twice.
  EXPECT_NE(body.advance, display.advance);

  GlyphAtlas bodyOnly(64, 1024);
  ASSERT_TRUE(bodyOnly.LoadFont(FontStyle::Bold, Files::AssetsDir() + "/Fonts/DejaVuSans-Bold.ttf"));
  ASSERT_TRUE(bodyOnly.RequestCharacters("m", 40, FontStyle::Bold, FontFace::Display));
  GlyphInfo fallback;
  ASSERT_TRUE(bodyOnly.GetGlyph('m', 40, FontStyle::Bold, fallback, FontFace::Display));
  // `body` comes from the other atlas, so this relies on its default bold body font having the
  // same advance.
  EXPECT_EQ(fallback.advance, body.advance);
  EXPECT_GT(InkThroughUVs(display), 0);
}

TEST(GlyphAtlasUtf8, DecodesMultiByteAndRejectsBrokenSequences) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  // The index moves by each sequence's length: 0, 1, 3, 6, 10, then 11 after the stray last byte.
  size_t i = 0;
  EXPECT_EQ(GlyphAtlas::NextCodepoint(text, i), 'a');
  EXPECT_EQ(GlyphAtlas::NextCodepoint(text, i), 0xE9u);
  EXPECT_EQ(GlyphAtlas::NextCodepoint(text, i), 0x20ACu);
  EXPECT_EQ(GlyphAtlas::NextCodepoint(text, i), 0x1F600u);
  EXPECT_EQ(GlyphAtlas::NextCodepoint(text, i), 0xFFFDu);
  EXPECT_EQ(i, text.size());
  const std::string cut = "\xE2\x82";
  i = 0;
  EXPECT_EQ(GlyphAtlas::NextCodepoint(cut, i), 0xFFFDu);
  const std::string invalidLead = "\xF8\x80\x80Z";  // no valid sequence starts with 0xF8
  i = 0;
  EXPECT_EQ(GlyphAtlas::NextCodepoint(invalidLead, i), 0xFFFDu);
  // Only the bad lead byte is consumed, so decoding resumes right after it and cannot swallow the
  // 'Z'.
  EXPECT_EQ(i, 1u);
}

}  // namespace ostrel::test
