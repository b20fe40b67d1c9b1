#pragma once
// Engine-internal: a dynamic glyph atlas over FreeType. Glyphs are rasterised on request, at a
// pixel size and style, into one RGBA texture (white ink, coverage in alpha). When the texture is
// full it grows; every glyph keeps its pixels but all UVs change. Full at its largest size, it
// empties and keeps only the glyphs of the request at hand. Either way the atlas tells its
// listeners, which rebuild their meshes (and so request their glyphs again). Main thread only.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/RecycledMemory.h"
#include "platform/Texture.h"

namespace ostrel::render {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };
// The body face for running text, the display face for titles, numbers and buttons.
enum class FontFace { Body, Display };

struct GlyphInfo {
  uint32_t codepoint = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  FontFace face = FontFace::Body;
  // UV rectangle in the atlas texture; (0, 0) is its bottom-left, uvMin the glyph's bottom-left.
  glm::vec2 uvMin{0}, uvMax{0};
  glm::ivec2 atlasPosition{0};  // top-left pixel in the texture (rows from the top)
  glm::ivec2 pixelSize{0};      // bitmap width and height; 0 for blank glyphs such as space
  // From the pen position on the baseline to the bitmap's top-left corner, in pixels, y up.
  glm::vec2 bearing{0};
  float advance = 0;  // pen advance in pixels
};

struct FontMetrics {
  float ascender = 0;   // above the baseline, positive
  float descender = 0;  // below the baseline, negative
  float lineHeight = 0;
};

class GlyphAtlas {
 public:
  // The texture starts at initialSize square and may grow up to maxSize on each side.
  explicit GlyphAtlas(int initialSize = 512, int maxSize = 4096);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Loads the face for Normal or Bold (Italic styles slant the matching face). False with a
  // warning when the file is not a font.
  bool LoadFont(FontStyle style, const std::string& path, FontFace face = FontFace::Body);
  // DejaVuSans.ttf and DejaVuSans-Bold.ttf from <assets>/Fonts for the body, Comfortaa-Bold.ttf
  // for the display face (both its styles: the regular cut is too thin for the game's sizes).
  // A missing display face falls back to the body face. False without a body face.
  bool LoadDefaultFonts();
  bool hasFont() const;

  // Rasterises the characters of `utf8` that are not in the atlas yet. False when no face is
  // loaded or a glyph does not fit even in an emptied atlas. Listeners hear about a growth or an
  // emptying once, after the call.
  bool RequestCharacters(std::string_view utf8, int size, FontStyle style = FontStyle::Normal,
                         FontFace face = FontFace::Body);
  // Info of a glyph requested before; false otherwise. The reference-free copy stays valid.
  bool GetGlyph(uint32_t codepoint, int size, FontStyle style, GlyphInfo& out,
                FontFace face = FontFace::Body) const;
  FontMetrics Metrics(int size, FontStyle style = FontStyle::Normal, FontFace face = FontFace::Body) const;
  // Extra advance between two characters, in pixels (usually negative or 0).
  float Kerning(uint32_t left, uint32_t right, int size, FontStyle style = FontStyle::Normal,
                FontFace face = FontFace::Body) const;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Called after the atlas grew (all UVs changed). Returns an id for removal.
  int AddRebuildListener(std::function<void()> listener);
  void RemoveRebuildListener(int id);
  int rebuildCount() const { return rebuildCount_; }

  // Decodes one code point from UTF-8 at `i`, advancing it; invalid bytes read as U+FFFD.
  static uint32_t NextCodepoint(std::string_view utf8, size_t& i);

 private:
  struct Face;
  struct Shelf {
    int y, height, x;
  };
  Face* FaceFor(FontStyle style, FontFace face) const;
  bool AddGlyph(uint32_t codepoint, int size, FontStyle style, FontFace face);
  bool Allocate(int w, int h, glm::ivec2& at);
  bool Grow();
  void Clear();
  void SetUV(GlyphInfo& g) const;
  void RefreshUVs();

  std::unique_ptr<Face> faces_[4];  // body normal, body bold, display normal, display bold
  void* library_ = nullptr;         // FT_Library
  std::shared_ptr<Texture> texture_;
  int maxSize_;
  std::vector<Shelf> shelves_;
  // Nodes from recycled blocks: a glyph first asked for in play (a text at a new size) takes a
  // block freed by a cleared atlas or carved with the others.
  std::unordered_map<uint64_t, GlyphInfo, std::hash<uint64_t>, std::equal_to<uint64_t>,
                     RecycledAllocator<std::pair<const uint64_t, GlyphInfo>>>
      glyphs_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
  int rebuildCount_ = 0;
  bool grewDuringRequest_ = false;
  bool full_ = false;  // the last AddGlyph failed for lack of room at the largest size
};

}  // namespace ostrel::render
