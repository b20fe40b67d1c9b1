// Text layout over the shared glyph atlas. Glyphs are rasterised at the size they cover on screen
// (font size x canvas scale), so texts stay crisp at any window size; the quads are in local units.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GlyphAtlas.h"
#include "engine/ui/FontAtlas.h"
#include "platform/UI.h"

namespace ostrel {
namespace {

struct Placed {
  uint32_t cp;
  float x;  // pen position in pixels from the line start
};
struct Line {
  size_t first = 0, count = 0;
  float width = 0;  // pixels, trailing spaces excluded
};

// Scratch shared by every rebuild (main thread only), so steady frames do not allocate.
struct LayoutScratch {
  std::vector<uint32_t> codepoints;
  std::vector<Placed> glyphs;
  std::vector<Line> lines;
};
LayoutScratch& Scratch() {
  static LayoutScratch s;
  return s;
}

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Greedy word wrap at `maxWidth` pixels (no limit when <= 0). Advances come from `advance`.
template <class Advance, class Kerning>
void LayOut(const std::vector<uint32_t>& cps, float maxWidth, Advance&& advance, Kerning&& kerning,
            std::vector<Placed>& glyphs, std::vector<Line>& lines) {
  glyphs.clear();
  lines.clear();
  Line line;
  float pen = 0;
  size_t lastBreak = 0;  // index in glyphs where the current line may be broken (after a space)
  bool hasBreak = false;
  auto finish = [&] {
    line.count = glyphs.size() - line.first;
    float w = 0;
    for (size_t i = line.first; i < line.first + line.count; ++i)
      if (!IsSpace(glyphs[i].cp)) w = glyphs[i].x + advance(glyphs[i].cp);
    line.width = w;
    lines.push_back(line);
    line = Line{};
    line.first = glyphs.size();
    pen = 0;
    hasBreak = false;
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    const uint32_t cp = cps[i];
    if (cp == '\n') {
      finish();
      continue;
    }
    if (cp == '\r') continue;
    if (!glyphs.empty() && glyphs.size() > line.first) pen += kerning(glyphs.back().cp, cp);
    const float adv = advance(cp);
    if (maxWidth > 0 && !IsSpace(cp) && pen + adv > maxWidth + 0.5f && hasBreak) {
      // Move the word after the last space onto a new line.
      const size_t moveFrom = lastBreak;
      // The break may sit right before this glyph, with no glyph of the word placed yet.
      const float shift = moveFrom < glyphs.size() ? glyphs[moveFrom].x : pen;
      std::vector<Placed>& g = glyphs;
      line.count = moveFrom - line.first;
      float w = 0;
      for (size_t k = line.first; k < moveFrom; ++k)
        if (!IsSpace(g[k].cp)) w = g[k].x + advance(g[k].cp);
      line.width = w;
      lines.push_back(line);
      line = Line{};
      line.first = moveFrom;
      for (size_t k = moveFrom; k < g.size(); ++k) g[k].x -= shift;
      pen -= shift;
      hasBreak = false;
    }
    glyphs.push_back({cp, pen});
    pen += adv;
    if (IsSpace(cp)) {
      lastBreak = glyphs.size();
      hasBreak = true;
    }
  }
  finish();
  // A break right after trailing spaces leaves no word to move; spaces at a line start are dropped.
  for (Line& l : lines) {
    size_t skip = 0;
    while (skip < l.count && IsSpace(glyphs[l.first + skip].cp)) ++skip;
    if (skip == 0) continue;
    const float shift = skip < l.count ? glyphs[l.first + skip].x : 0;
    for (size_t k = l.first + skip; k < l.first + l.count; ++k) glyphs[k].x -= shift;
    l.first += skip;
    l.count -= skip;
    l.width = std::max(0.0f, l.width - shift);
  }
}

uint64_t Hash(std::initializer_list<uint64_t> parts) {
  uint64_t h = 1469598103934665603ull;
  for (uint64_t p : parts) h = (h ^ p) * 1099511628211ull;
  return h;
}
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);  // into the kept buffer
  SetVerticesDirty();
}

void Text::Listen() {
  if (listenerId_) return;
  listenerId_ = Font::AddAtlasRebuiltListener([this] {
    SetVerticesDirty();
    for (const auto& c : gameObject().components())
      if (auto* m = dynamic_cast<MeshModifier*>(c.get())) m->OnAtlasRebuilt();
  });
}

void Text::OnCreate() {
  Listen();
}

void Text::OnDestroy() {
  if (listenerId_) Font::RemoveAtlasRebuiltListener(listenerId_);
  listenerId_ = 0;
}

Text::~Text() {
  OnDestroy();
}

const Texture* Text::mainTexture() const {
  return ui::SharedAtlas().texture().get();
}

const std::vector<UIVertex>& Text::vertices() {
  Rebuild();
  return vertices_;
}

glm::vec2 Text::preferredSize() {
  Rebuild();
  return preferred_;
}

void Text::PopulateMesh(std::vector<UIVertex>& out) {
  Rebuild();
  out.clear();
  // Shadow and outline are offset copies drawn first; the mesh that modifiers see stays one quad
  // per glyph, and their own quads (an underline) get the same treatment.
  if (shadowColor.a > 0) {
    const glm::vec3 off(shadowOffset, 0);
    for (const UIVertex& v : vertices_)
      out.push_back({v.position + off, glm::vec4(glm::vec3(shadowColor), shadowColor.a * v.color.a), v.uv});
  }
  if (outlineColor.a > 0) {
    const glm::vec3 offsets[4] = {
        {-outlineOffset_, 0, 0}, {outlineOffset_, 0, 0}, {0, -outlineOffset_, 0}, {0, outlineOffset_, 0}};
    for (const glm::vec3& off : offsets)
      for (const UIVertex& v : vertices_)
        out.push_back(
            {v.position + off, glm::vec4(glm::vec3(outlineColor), outlineColor.a * v.color.a), v.uv});
  }
  out.insert(out.end(), vertices_.begin(), vertices_.end());
}

void Text::Rebuild() {
  RectTransform* rt = GetComponent<RectTransform>();
  const RectTransform::Rect r = rt ? rt->rect() : RectTransform::Rect{};
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-3f) : 1.0f;
  const uint64_t settings =
      Hash({static_cast<uint64_t>(fontSize), static_cast<uint64_t>(fontStyle),
            static_cast<uint64_t>(fontFace), static_cast<uint64_t>(alignment), wrap, bestFit,
            Bits(lineSpacing), Bits(color.r), Bits(color.g), Bits(color.b), Bits(color.a),
            Bits(outlineColor.a), Bits(outlineColor.r), Bits(outlineColor.g), Bits(outlineColor.b)});
  const glm::vec2 rectSize = r.size();
  if (builtVersion_ == meshVersion_ && settings == builtSettings_ && rectSize == builtRectSize_ &&
      r.min == builtRectMin_ && builtPixelSize_ == static_cast<int>(std::lround(fontSize * scale)))
    return;
  Listen();  // texts built before their creation handler still hear about atlas rebuilds

  render::GlyphAtlas& atlas = ui::SharedAtlas();
  const render::FontStyle style = ui::ToAtlasStyle(fontStyle);
  const render::FontFace face = ui::ToAtlasFace(fontFace);
  LayoutScratch& s = Scratch();
  s.codepoints.clear();
  for (size_t i = 0; i < text_.size();) s.codepoints.push_back(render::GlyphAtlas::NextCodepoint(text_, i));

  const float boxW = rectSize.x * scale, boxH = rectSize.y * scale;
  int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  const int requestedPixelSize = pixelSize;

  // Best fit measures with the requested size's advances scaled, so only the final size is
  // rasterised into the atlas.
  atlas.RequestCharacters(text_, pixelSize, style, face);
  if (bestFit && !s.codepoints.empty()) {
    const int base = pixelSize;
    auto baseAdvance = [&](uint32_t cp) {
      render::GlyphInfo g;
      return atlas.GetGlyph(cp, base, style, g, face) ? g.advance : base * 0.5f;
    };
    const render::FontMetrics bm = atlas.Metrics(base, style, face);
    const int smallest = std::max(4, base / 4);
    for (int size = base; size >= smallest; size = size > 20 ? size - std::max(1, size / 20) : size - 1) {
      const float k = static_cast<float>(size) / base;
      LayOut(
          s.codepoints, wrap ? boxW / k : 0, baseAdvance, [](uint32_t, uint32_t) { return 0.0f; }, s.glyphs,
          s.lines);
      float widest = 0;
      for (const Line& l : s.lines) widest = std::max(widest, l.width);
      const float height =
          (bm.ascender - bm.descender + (s.lines.size() - 1) * bm.lineHeight * lineSpacing) * k;
      pixelSize = size;
      if (widest * k <= boxW + 0.5f && height <= boxH + 0.5f) break;
    }
    if (pixelSize != base) atlas.RequestCharacters(text_, pixelSize, style, face);
  }

  auto advance = [&](uint32_t cp) {
    render::GlyphInfo g;
    return atlas.GetGlyph(cp, pixelSize, style, g, face) ? g.advance : 0.0f;
  };
  auto kerning = [&](uint32_t a, uint32_t b) { return atlas.Kerning(a, b, pixelSize, style, face); };
  LayOut(s.codepoints, wrap ? boxW : 0, advance, kerning, s.glyphs, s.lines);

  const render::FontMetrics m = atlas.Metrics(pixelSize, style, face);
  const float lineAdvance = m.lineHeight * lineSpacing;
  const float blockH = m.ascender - m.descender + (s.lines.size() - 1) * lineAdvance;
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float left = r.min.x * scale, right = r.max.x * scale, top = r.max.y * scale,
              bottom = r.min.y * scale;
  const float blockTop = row == 0 ? top : row == 1 ? (top + bottom) * 0.5f + blockH * 0.5f : bottom + blockH;
  // Whole pixels for the baseline keep glyph edges on the pixel grid when the rect is.
  const float firstBaseline = std::round(blockTop - m.ascender);

  vertices_.clear();
  float widest = 0;
  for (size_t li = 0; li < s.lines.size(); ++li) {
    const Line& l = s.lines[li];
    widest = std::max(widest, l.width);
    const float x0 = std::round(column == 0   ? left
                                : column == 1 ? (left + right - l.width) * 0.5f
                                              : right - l.width);
    const float baseline = firstBaseline - std::round(li * lineAdvance);
    for (size_t k = l.first; k < l.first + l.count; ++k) {
      render::GlyphInfo g;
      if (!atlas.GetGlyph(s.glyphs[k].cp, pixelSize, style, g, face) || g.pixelSize.x == 0 ||
          g.pixelSize.y == 0)
        continue;
      const float gx = x0 + std::round(s.glyphs[k].x) + g.bearing.x;
      const float gy = baseline + g.bearing.y;
      const glm::vec2 tl = glm::vec2(gx, gy) / scale;
      const glm::vec2 br = glm::vec2(gx + g.pixelSize.x, gy - g.pixelSize.y) / scale;
      vertices_.push_back({{tl.x, tl.y, 0}, color, {g.uvMin.x, g.uvMax.y}});
      vertices_.push_back({{br.x, tl.y, 0}, color, {g.uvMax.x, g.uvMax.y}});
      vertices_.push_back({{br.x, br.y, 0}, color, {g.uvMax.x, g.uvMin.y}});
      vertices_.push_back({{tl.x, br.y, 0}, color, {g.uvMin.x, g.uvMin.y}});
    }
  }
  outlineOffset_ = std::max(1.0f, std::round(pixelSize / 22.0f)) / scale;
  preferred_ = glm::vec2(widest, s.codepoints.empty() ? 0 : blockH) / scale;
  ApplyModifiers(vertices_);
  builtVersion_ = meshVersion_;
  builtSettings_ = settings;
  builtRectSize_ = rectSize;
  builtRectMin_ = r.min;
  builtPixelSize_ = requestedPixelSize;
}

void Text::DescribeUi(Json& ui) const {
  Graphic::DescribeUi(ui);
  ui.Set("text", Json(text_));
}

}  // namespace ostrel
