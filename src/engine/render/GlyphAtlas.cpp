// FreeType glyph atlas with shelf packing. Growth copies the old pixels into the top-left of the
// bigger texture, so positions stay and only the normalised UVs change.
#include "engine/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/App.h"
#include "platform/Files.h"
#include "platform/RecycledMemory.h"

namespace ostrel::render {
namespace {

// FreeType's memory comes from recycled blocks, each led by its size: rendering a glyph first
// asked for in play takes back the block of the glyph rendered before it.
constexpr size_t kBlockHeader = 16;  // keeps the default new alignment
// Takes 16 bytes more than FreeType asked for, stores the asked size there and hands out the
// address after it. A request for 100 bytes takes a 116-byte block, and FtFree steps back over the
// header to return those same 116.
void* FtAlloc(FT_Memory, long size) {
  unsigned char* block = nullptr;
  try {
    block = static_cast<unsigned char*>(recycler::Allocate(static_cast<size_t>(size) + kBlockHeader));
  } catch (const std::bad_alloc&) {
    return nullptr;  // FreeType reports its out-of-memory error
  }
  *reinterpret_cast<size_t*>(block) = static_cast<size_t>(size);
  return block + kBlockHeader;
}
void FtFree(FT_Memory, void* at) {
  auto* block = static_cast<unsigned char*>(at) - kBlockHeader;
  recycler::Free(block, *reinterpret_cast<size_t*>(block) + kBlockHeader);
}
// Moves to a new block on each call. If none can be had, the old block stays untouched and still
// belongs to FreeType, as with realloc.
void* FtRealloc(FT_Memory memory, long size, long newSize, void* at) {
  void* moved = FtAlloc(memory, newSize);
  if (!moved) return nullptr;
  std::memcpy(moved, at, static_cast<size_t>(std::min(size, newSize)));
  FtFree(memory, at);
  return moved;
}
// FreeType keeps a pointer to this record for as long as the library lives, so it needs static
// storage.
FT_MemoryRec_ g_ftMemory{nullptr, FtAlloc, FtFree, FtRealloc};
constexpr int kPadding = 2;  // empty texels around each glyph so filtering never bleeds

// Packs the four parts into separate bits: code point in 0 to 31, size in 32 to 47, style from 48,
// face from 52. 'A' (0x41) at size 20, Bold, Body gives 0x0001001400000041.
uint64_t Key(uint32_t cp, int size, FontStyle style, FontFace face) {
  return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(size & 0xffff) << 32) |
         (static_cast<uint64_t>(style) << 48) | (static_cast<uint64_t>(face) << 52);
}
bool IsBold(FontStyle s) {
  return s == FontStyle::Bold || s == FontStyle::BoldItalic;
}
bool IsItalic(FontStyle s) {
  return s == FontStyle::Italic || s == FontStyle::BoldItalic;
}
}  // namespace

struct GlyphAtlas::Face {
  FT_Face face = nullptr;
  std::vector<uint8_t> bytes;  // FreeType reads from this memory for the face's lifetime
  // The body runs before the members are destroyed, so FreeType lets go of the face while its
  // bytes still exist. A face that failed to open is null and is skipped.
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  // Changes the shared FT_Face although the method is const. The size stays set until the next
  // call, so each method that renders or measures sets its own first.
  void SetSize(int size) const { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(size, 1))); }
};

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : texture_(std::make_shared<Texture>(std::max(initialSize, 16), std::max(initialSize, 16),
                                         glm::u8vec4(255, 255, 255, 0))),
      maxSize_(std::max(maxSize, initialSize)) {
  texture_->SetName("Font Atlas");
  // Room for several times the glyphs a game shows and the texts listening, so neither grows in play.
  glyphs_.reserve(2048);
  listeners_.reserve(1024);
  // What FT_Init_FreeType does, with the memory above.
  FT_Library lib = nullptr;
  // On failure library_ stays null: LoadFont then refuses each font, and with no face loaded
  // requests return false.
  if (FT_New_Library(&g_ftMemory, &lib) != 0) {
    Log::Error("fonts: FreeType did not start; texts will be empty");
    lib = nullptr;
  } else {
    FT_Add_Default_Modules(lib);
    FT_Set_Default_Properties(lib);
  }
  library_ = lib;
}

GlyphAtlas::~GlyphAtlas() {
  // Members are destroyed after this body, too late for the faces: closing the library also frees
  // the faces still open in it, so they must go first.
  for (auto& f : faces_) f.reset();
  if (library_) FT_Done_Library(static_cast<FT_Library>(library_));
}

bool GlyphAtlas::LoadFont(FontStyle style, const std::string& path, FontFace which) {
  if (!library_) return false;
  auto bytes = Files::ReadBytes(path);
  if (!bytes || bytes->empty()) {
    Log::Warn("fonts: cannot read " + path);
    return false;
  }
  auto face = std::make_unique<Face>();
  // The bytes move into the Face before it is opened, because FreeType does not copy them and
  // keeps reading from this address.
  face->bytes = std::move(*bytes);
  if (FT_New_Memory_Face(static_cast<FT_Library>(library_), face->bytes.data(),
                         static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
    face->face = nullptr;
    Log::Warn("fonts: " + path + " is not a font");
    return false;
  }
  faces_[(which == FontFace::Display ? 2 : 0) + (IsBold(style) ? 1 : 0)] = std::move(face);
  return true;
}

bool GlyphAtlas::LoadDefaultFonts() {
  const std::string dir = Files::AssetsDir() + "/Fonts/";
  const bool normal = LoadFont(FontStyle::Normal, dir + "DejaVuSans.ttf");
  LoadFont(FontStyle::Bold, dir + "DejaVuSans-Bold.ttf");
  const std::string display = dir + "Comfortaa-Bold.ttf";
  if (Files::Exists(display)) {
    LoadFont(FontStyle::Normal, display, FontFace::Display);
    LoadFont(FontStyle::Bold, display, FontFace::Display);
  } else {
    Log::Warn("fonts: " + display + " is missing; titles and buttons use the body face");
  }
  return normal;
}

bool GlyphAtlas::hasFont() const {
  return faces_[0] || faces_[1];
}

GlyphAtlas::Face* GlyphAtlas::FaceFor(FontStyle style, FontFace face) const {
  // A missing bold face falls back to the regular one and the other way round; a missing display
  // face to the body face.
  const int want = IsBold(style) ? 1 : 0;
  // With only the body faces loaded, a bold display request looks in slots 3, 2 and 1 and takes
  // slot 1. Body text never falls back to a display face.
  for (int base : {face == FontFace::Display ? 2 : 0, 0}) {
    if (faces_[base + want]) return faces_[base + want].get();
    if (faces_[base + 1 - want]) return faces_[base + 1 - want].get();
  }
  return nullptr;
}

// Needs i < s.size(). The bytes E2 82 AC have extra = 2: the first leaves 2, the second makes (2
// << 6) | 2 = 0x82, the third (0x82 << 6) | 0x2C = 0x20AC, the euro sign.
uint32_t GlyphAtlas::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i++);
  if (c < 0x80) return c;
  const int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so the next call reads it as a start of its
    // own.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

bool GlyphAtlas::RequestCharacters(std::string_view utf8, int size, FontStyle style, FontFace face) {
  if (!FaceFor(style, face) || size <= 0) return false;
  bool ok = true;
  grewDuringRequest_ = false;
  bool clearedDuringRequest = false;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodepoint(utf8, i);
    if (cp == '\n' || cp == '\r') continue;
    if (glyphs_.count(Key(cp, size, style, face))) continue;
    if (AddGlyph(cp, size, style, face)) continue;
    if (full_ && !clearedDuringRequest) {
      // Full at the largest size: start over with only what is asked for now; the listeners
      // request what their texts still show.
      Clear();
      clearedDuringRequest = true;
      grewDuringRequest_ = true;
      // Emptying also dropped the glyphs this call had already found or added, so the text is read
      // again from its start. The flag allows this once per call, which keeps the loop finite.
      i = 0;
      continue;
    }
    Log::Warn("fonts: glyph " + std::to_string(cp) + " at " + std::to_string(size) +
              " pixels does not fit in the atlas even when emptied");
    ok = false;
  }
  if (grewDuringRequest_) {
    grewDuringRequest_ = false;
    ++rebuildCount_;
    // Listeners may remove themselves while being told, so call a snapshot.
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot)
      if (fn) fn();
  }
  return ok;
}

// The texture keeps its present size. Shelves go together with the glyphs, so packing starts again
// at the top, and RequestCharacters must then tell the listeners, whose UVs point at erased
// texels.
void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelves_.clear();
  texture_->Reset(texture_->width(), texture_->height(), {255, 255, 255, 0});
}

bool GlyphAtlas::AddGlyph(uint32_t cp, int size, FontStyle style, FontFace face) {
  // Lets RequestCharacters tell a lack of room, where emptying may help, from a glyph FreeType
  // could not render.
  full_ = false;
  const Face* f = FaceFor(style, face);
  f->SetSize(size);
  if (IsItalic(style)) {
    // 16.16 fixed point, where 0x10000 is 1. Each point moves right by 0.21 of its height: 20
    // pixels above the baseline, that is 4.2 pixels.
    FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.21 * 0x10000), 0, 0x10000};
    FT_Set_Transform(f->face, &shear, nullptr);
  }
  // A character the font lacks gives index 0, the font's own missing-glyph shape, which is cached
  // like any other.
  const FT_UInt index = FT_Get_Char_Index(f->face, cp);
  const bool loaded = FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
                      FT_Render_Glyph(f->face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  // Upright text uses the same FT_Face, so the slant comes off before the failure return as well.
  if (IsItalic(style)) FT_Set_Transform(f->face, nullptr, nullptr);
  if (!loaded) return false;

  const FT_GlyphSlot slot = f->face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  GlyphInfo g;
  g.codepoint = cp;
  g.size = size;
  g.style = style;
  g.face = face;
  g.pixelSize = {static_cast<int>(bm.width), static_cast<int>(bm.rows)};
  g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  // Blank glyphs take no room in the texture but are still recorded, for their advance.
  if (g.pixelSize.x > 0 && g.pixelSize.y > 0) {
    if (!Allocate(g.pixelSize.x + kPadding, g.pixelSize.y + kPadding, g.atlasPosition)) {
      full_ = true;
      return false;
    }
    std::vector<uint8_t>& px = texture_->EditPixels();
    const int tw = texture_->width();
    for (int y = 0; y < g.pixelSize.y; ++y) {
      const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g.pixelSize.x; ++x) {
        uint8_t* d = &px[(static_cast<size_t>(g.atlasPosition.y + y) * tw + g.atlasPosition.x + x) * 4];
        d[0] = d[1] = d[2] = 255;
        d[3] = row[x];
      }
    }
  }
  SetUV(g);
  glyphs_[Key(cp, size, style, face)] = g;
  return true;
}

// Tries a snug shelf, then a new shelf, then a loose one. When all three fail it grows the texture
// and starts over, until Grow refuses.
bool GlyphAtlas::Allocate(int w, int h, glm::ivec2& at) {
  for (;;) {
    const int tw = texture_->width(), th = texture_->height();
    // The best-fitting shelf wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
      if (s.height >= h && s.x + w <= tw && (!best || s.height < best->height)) best = &s;
    // Snug allows half the height plus 2 on top: for h = 20, shelves up to 32 high. A small glyph
    // on a taller shelf would waste the space above it.
    if (best && best->height <= h + h / 2 + 2) {
      at = {best->x, best->y};
      best->x += w;
      return true;
    }
    const int nextY = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (nextY + h <= th && w <= tw) {
      // The shelf's x starts at w, just past the glyph being placed now.
      shelves_.push_back({nextY, h, w});
      at = {0, nextY};
      return true;
    }
    if (best) {  // a loose fit beats growing
      at = {best->x, best->y};
      best->x += w;
      return true;
    }
    if (!Grow()) return false;
  }
}

bool GlyphAtlas::Grow() {
  const int w = texture_->width(), h = texture_->height();
  // Doubles the shorter side, width first: 512x512, 1024x512, 1024x1024. A wider texture lengthens
  // the existing shelves, a taller one leaves room for new ones.
  const int nw = w <= h ? w * 2 : w, nh = w <= h ? h : h * 2;
  if (nw > maxSize_ || nh > maxSize_) return false;
  std::vector<uint8_t> bigger(static_cast<size_t>(nw) * nh * 4);
  for (size_t i = 0; i < bigger.size(); i += 4)
    bigger[i] = bigger[i + 1] = bigger[i + 2] = 255, bigger[i + 3] = 0;
  const std::vector<uint8_t>& old = texture_->pixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&bigger[static_cast<size_t>(y) * nw * 4], &old[static_cast<size_t>(y) * w * 4],
                static_cast<size_t>(w) * 4);
  texture_->SetPixels(nw, nh, bigger);
  grewDuringRequest_ = true;
  RefreshUVs();
  return true;
}

void GlyphAtlas::SetUV(GlyphInfo& g) const {
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  // Pixel rows count from the top but v from the bottom, hence the flip. In a texture 512 high, a
  // glyph at row 0 and 128 high spans v from 0.75 to 1.
  g.uvMin = {g.atlasPosition.x / tw, 1.0f - (g.atlasPosition.y + g.pixelSize.y) / th};
  g.uvMax = {(g.atlasPosition.x + g.pixelSize.x) / tw, 1.0f - g.atlasPosition.y / th};
}

void GlyphAtlas::RefreshUVs() {
  for (auto& [key, g] : glyphs_) SetUV(g);
}

bool GlyphAtlas::GetGlyph(uint32_t cp, int size, FontStyle style, GlyphInfo& out, FontFace face) const {
  auto it = glyphs_.find(Key(cp, size, style, face));
  if (it == glyphs_.end()) return false;
  out = it->second;
  return true;
}

FontMetrics GlyphAtlas::Metrics(int size, FontStyle style, FontFace face) const {
  const Face* f = FaceFor(style, face);
  // Without a face, layout still gets usable proportions: size 20 gives 16, -4 and 24.
  if (!f) return {size * 0.8f, -size * 0.2f, size * 1.2f};
  f->SetSize(size);
  const FT_Size_Metrics& m = f->face->size->metrics;
  return {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

float GlyphAtlas::Kerning(uint32_t left, uint32_t right, int size, FontStyle style, FontFace face) const {
  const Face* f = FaceFor(style, face);
  if (!f || !FT_HAS_KERNING(f->face)) return 0;
  f->SetSize(size);
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(f->face, FT_Get_Char_Index(f->face, left), FT_Get_Char_Index(f->face, right),
                     FT_KERNING_DEFAULT, &k) != 0)
    return 0;
  return static_cast<float>(k.x) / 64.0f;
}

int GlyphAtlas::AddRebuildListener(std::function<void()> listener) {
  // Ids start at 1 and are not reused, so removing one a second time does nothing.
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void GlyphAtlas::RemoveRebuildListener(int id) {
  std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
}

}  // namespace ostrel::render
