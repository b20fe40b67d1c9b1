// The shared fonts: DejaVu Sans (regular and bold) for the body and Comfortaa for display, in one
// dynamic atlas.
#include "engine/ui/FontAtlas.h"
#include "platform/App.h"

namespace ostrel {

namespace ui {
// Created on the first call and the same atlas from then on; C++ runs the static initialiser once
// even if several threads arrive together.
render::GlyphAtlas& SharedAtlas() {
  // Never destroyed: texts may unregister from it during the exit of the process.
  static render::GlyphAtlas* atlas = [] {
    auto* a = new render::GlyphAtlas(1024, 4096);
    // A failed font load is only logged and the atlas is returned anyway, so callers can use the
    // reference without a check.
    if (!a->LoadDefaultFonts()) Log::Error("fonts: DejaVu Sans is missing from the assets; texts stay empty");
    return a;
  }();
  return *atlas;
}

render::FontStyle ToAtlasStyle(FontStyle style) {
  switch (style) {
    case FontStyle::Bold:
      return render::FontStyle::Bold;
    case FontStyle::Italic:
      return render::FontStyle::Italic;
    case FontStyle::BoldItalic:
      return render::FontStyle::BoldItalic;
    case FontStyle::Normal:
      // Normal leaves the switch and shares the final return with values outside the enum, so an
      // unexpected style falls back to the regular face.
      break;
  }
  return render::FontStyle::Normal;
}

render::FontFace ToAtlasFace(FontFace face) {
  return face == FontFace::Display ? render::FontFace::Display : render::FontFace::Body;
}
}  // namespace ui

void Font::RequestCharacters(std::string_view text, int size, FontStyle style, FontFace face) {
  ui::SharedAtlas().RequestCharacters(text, size, ui::ToAtlasStyle(style), ui::ToAtlasFace(face));
}

// Writes to out only when the glyph is found; on false the caller's struct keeps its previous
// contents.
bool Font::GetCharacterInfo(uint32_t codepoint, CharacterInfo& out, int size, FontStyle style,
                            FontFace face) {
  render::GlyphInfo g;
  if (!ui::SharedAtlas().GetGlyph(codepoint, size, ui::ToAtlasStyle(style), g, ui::ToAtlasFace(face)))
    return false;
  out.codepoint = codepoint;
  out.size = size;
  out.style = style;
  out.face = face;
  out.advance = g.advance;
  // bearing.y is the glyph's top edge, so the bottom lies one glyph height below it: bearing (1,
  // 9) with size (6, 12) gives min (1, -3) and max (7, 9).
  out.minXY = {g.bearing.x, g.bearing.y - g.pixelSize.y};
  out.maxXY = {g.bearing.x + g.pixelSize.x, g.bearing.y};
  out.uvBottomLeft = g.uvMin;
  out.uvTopRight = g.uvMax;
  return true;
}

float Font::LineHeight(int size, FontStyle style, FontFace face) {
  return ui::SharedAtlas().Metrics(size, ui::ToAtlasStyle(style), ui::ToAtlasFace(face)).lineHeight;
}

// Keep the returned id: RemoveAtlasRebuiltListener takes it, not the function.
int Font::AddAtlasRebuiltListener(std::function<void()> listener) {
  return ui::SharedAtlas().AddRebuildListener(std::move(listener));
}

void Font::RemoveAtlasRebuiltListener(int id) {
  ui::SharedAtlas().RemoveRebuildListener(id);
}

}  // namespace ostrel
