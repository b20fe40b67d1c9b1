/*
 * Adds one extra quad below a text each time its mesh is rebuilt. The asterisk glyph is requested
 * from the font first, at the pixel size the text has on screen, and ModifyMesh later looks it up
 * at that size for its texture point. A change of size or a rebuilt atlas leads to a new request.
 */
#include "home/Underline.h"

#include <cmath>

#include "platform/App.h"

using namespace ostrel;

std::array<UIVertex, 4> Underline::data;

namespace {
constexpr uint32_t kAsterisk = 42;
}

void Underline::OnCreate() {
  text = GetComponent<Text>();
  if (!text) {
    Log::Warn("Text.font is null");
    Destroy(this);
    return;
  }
  RequestGlyph();
  if (isActiveAndEnabled()) StartRoutine(*this, delayDirty());
}

Routine Underline::delayDirty() {
  // Waits a frame after the glyph request, then has the mesh rebuilt so that ModifyMesh runs with
  // the glyph requested.
  co_await NextFrame{};
  if (text) text->SetMeshDirty();
}

// Font size times canvas scale, rounded and at least 1: size 20 at scale 1.5 gives 30. Without a
// canvas the scale is 1. The text must not be null, as the last line reads it unchecked.
int Underline::PixelSize() const {
  const RectTransform* rt = text ? text->GetComponent<RectTransform>() : nullptr;
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-3f) : 1.0f;
  return std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
}

void Underline::RequestGlyph() {
  if (!text) return;
  _requestedSize = PixelSize();
  Font::RequestCharacters("*", _requestedSize, text->fontStyle, text->fontFace);
}

void Underline::OnFontMaterialChanged() {
  RequestGlyph();
}

void Underline::OnUpdate() {
  // A new window size rasterises the text at another size; place the asterisk there too.
  if (!text || _requestedSize == PixelSize()) return;
  // Also updates _requestedSize, so the check above stays quiet until the size changes again.
  RequestGlyph();
  text->SetMeshDirty();
}

glm::vec2 Underline::GetUnderlineCharUV() {
  CharacterInfo info;
  const int size = text ? PixelSize() : 0;
  if (!text || !Font::GetCharacterInfo(kAsterisk, info, size, text->fontStyle, text->fontFace)) {
    if (_warnedSize != size) {  // once per size, not on every rebuild
      Log::Info("Underline: font DejaVu Sans, size " + std::to_string(size));
      Log::Warn("GetCharacterInfo failed");
      _warnedSize = size;
    }
    return {0, 0};
  }
  const glm::vec2 bl = info.uvBottomLeft, tr = info.uvTopRight;
  // The mean of the four corners is the glyph's centre: (0.2, 0.4) and (0.4, 0.6) give (0.3, 0.5).
  return (bl + glm::vec2(tr.x, bl.y) + glm::vec2(bl.x, tr.y) + tr) * 0.25f;
}

void Underline::ModifyMesh(std::vector<UIVertex>& vertices) {
  if (!isActiveAndEnabled() || vertices.size() < 4) return;  // empty text: no glyph to underline
  const size_t n = vertices.size();
  // Bottom-left of the first glyph and bottom-right of the last one.
  const glm::vec3 first = vertices[3].position;
  UIVertex tmpl = vertices[n - 2];
  const float x1 = first.x, x2 = tmpl.position.x;
  const float y = (first.y + tmpl.position.y) * 0.5f;
  // With glyph bottoms at -10, an offset of 1 and a thickness of 2, the line runs from -11 down to
  // -13.
  const float top = y - LineOffset, bottom = y - LineOffset - LineThickness;
  tmpl.color = text ? text->color : tmpl.color;
  tmpl.uv = GetUnderlineCharUV();
  const glm::vec3 corners[4] = {{x1, top, 0}, {x2, top, 0}, {x2, bottom, 0}, {x1, bottom, 0}};
  for (int i = 0; i < 4; ++i) {
    // Copying the template keeps the glyph vertex's other fields; only the position differs per
    // corner.
    data[i] = tmpl;
    data[i].position = corners[i];
  }
  vertices.insert(vertices.end(), data.begin(), data.end());
}

void Underline::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, text, LineOffset, LineThickness);
}
