#pragma once
// Engine-internal: the one glyph atlas every UI text shares, with the default fonts loaded on
// first use.
#include "engine/render/GlyphAtlas.h"
#include "platform/UI.h"

namespace ostrel::ui {

render::GlyphAtlas& SharedAtlas();
render::FontStyle ToAtlasStyle(FontStyle style);
render::FontFace ToAtlasFace(FontFace face);

}  // namespace ostrel::ui
