// Where a kept interface layer must be redrawn between two draw lists, and what it covers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/UiLayer.h"
#include "platform/Texture.h"

namespace ostrel::test {
using render::PixelRect;
using render::UiBatch;
using render::UiVertex;

namespace {

constexpr glm::ivec2 kSize{200, 100};

// A draw list of axis-aligned quads, one batch each.
struct List {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;

  // Adds 4 vertices, 6 indices and one batch, so quad n owns vertices 4n to 4n + 3 and batch n;
  // the edits below rely on this. The texture is only pointed at and must outlive the list's use.
  void Quad(glm::vec2 lo, glm::vec2 hi, const Texture* texture = nullptr, glm::vec4 color = glm::vec4(1)) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (glm::vec2 p : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
      vertices.push_back({p, p, color});
    const auto first = static_cast<uint32_t>(indices.size());
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    batches.push_back({texture, first, 6});
  }
};

PixelRect Changed(render::UiLayerChanges& changes, const List& list) {
  return changes.Update(list.vertices, list.indices, list.batches, kSize);
}

}  // namespace

TEST(UiLayerTest, RedrawsOnlyWhereTheListChanged) {
  auto picture = std::make_shared<Texture>(8, 8);
  struct Case {
    std::string name;
    std::function<void(List&)> edit;
    PixelRect expected;  // a pixel wider than the quads, cut to the target
  };
  // Rects are x, y, width, height: a quad from 50 to 70 grown by a pixel starts at 49 and is 22
  // wide. The quad that goes loses only its batch while its vertices stay, so what counts is what
  // the batches draw.
  const std::vector<Case> cases = {
      {"nothing changed", [](List&) {}, {0, 0, 0, 0}},
      {"a quad moved: where it was and where it is",
       [](List& l) {
         // The second quad goes from x 50..70 to 100..120; both places together, grown by a pixel,
         // run from 49 to 121, which is 72 wide.
         for (int i = 4; i < 8; ++i) l.vertices[i].position += glm::vec2(50, 0);
       },
       {49, 9, 72, 22}},
      {"a colour changed", [](List& l) { l.vertices[0].color.a = 0.5f; }, {9, 9, 12, 12}},
      {"a quad gone", [](List& l) { l.batches.pop_back(); }, {49, 9, 22, 22}},
      {"a quad added",
       [](List& l) {
         l.Quad({150, 60}, {210, 70});
       },
       {149, 59, 51, 12}},  // cut at the target's right edge
      {"a clip narrows what a change can touch",
       [](List& l) {
         // Stretches the second quad to x 0..70, then clips it to 40..80. The clip also cuts the
         // extra pixel, so the result starts at 40, not 39, and ends at 71, which is 31 wide.
         l.vertices[4].position.x = 0;
         l.batches[1].clip = true;
         l.batches[1].clipRect = {40, 0, 40, 100};
       },
       {40, 9, 31, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List list;
    list.Quad({10, 10}, {20, 20});
    list.Quad({50, 10}, {70, 30}, picture.get());
    render::UiLayerChanges changes;
    EXPECT_EQ(Changed(changes, list), PixelRect(0, 0, kSize.x, kSize.y)) << "the first list draws everything";
    c.edit(list);
    EXPECT_EQ(Changed(changes, list), c.expected);
    EXPECT_EQ(Changed(changes, list), PixelRect(0, 0, 0, 0)) << "the edited list is the one remembered";
  }
}

TEST(UiLayerTest, NewPixelsASizeOrAForgottenLayerRedraw) {
  auto picture = std::make_shared<Texture>(8, 8);
  List list;
  list.Quad({10, 10}, {20, 20});
  list.Quad({50, 10}, {70, 30}, picture.get());
  render::UiLayerChanges changes;
  Changed(changes, list);
  // The list itself stays identical; only the quad that uses the picture is redrawn.
  picture->MarkChanged();
  EXPECT_EQ(Changed(changes, list), PixelRect(49, 9, 22, 22)) << "the picture's pixels changed";
  EXPECT_EQ(changes.Update(list.vertices, list.indices, list.batches, {100, 100}), PixelRect(0, 0, 100, 100));
  // Without this, the same list at the same size would give an empty rect.
  changes.Forget();
  EXPECT_EQ(changes.Update(list.vertices, list.indices, list.batches, {100, 100}), PixelRect(0, 0, 100, 100));
}

TEST(UiLayerTest, CoversTheTilesItsTrianglesTouch) {
  constexpr int t = render::UiLayerChanges::kTile;
  List list;
  // The quads stay at least 2 pixels inside the tile edges, so an extra pixel around them cannot
  // spill into a neighbouring tile. Equal spans in neighbouring rows join into one rect.
  list.Quad({2, 2}, {t - 4.0f, t - 4.0f});                            // one tile
  list.Quad({t + 2.0f, 3 * t + 2.0f}, {3 * t - 2.0f, 4 * t - 2.0f});  // two tiles in a row
  list.Quad({t + 2.0f, 4 * t + 2.0f}, {3 * t - 2.0f, 5 * t - 2.0f});  // the same two, a row up
  render::UiLayerChanges changes;
  changes.Update(list.vertices, list.indices, list.batches, {8 * t, 8 * t});
  EXPECT_EQ(changes.covered(), (std::vector<PixelRect>{{0, 0, t, t}, {t, 3 * t, 2 * t, 2 * t}}));
  // A quad over the whole target covers it all, cut at its edge.
  list.Quad({-50, -50}, {500, 500});
  // The ninth column of tiles is only 5 pixels wide and starts at 8 * t. The quad ends at 500, so
  // a larger tile size must keep 8 * t below that.
  changes.Update(list.vertices, list.indices, list.batches, {8 * t + 5, 2 * t});
  EXPECT_EQ(changes.covered(), (std::vector<PixelRect>{{0, 0, 8 * t + 5, 2 * t}}));
}

}  // namespace ostrel::test
