// Text output and measurement with the selected font's face (FreeType): glyphs are rendered as
// 8-bit coverage and blended with the text colour over the pixels below; an OPAQUE background
// fills the text's cell first. A font's height follows GDI: negative is the em height in pixels,
// positive the cell height (ascender to descender), 0 the default of 12 pixels.
#include "raster_target.h"

#include <win/error.h>
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace plat::gdi {
namespace {

// Measures and draws UTF-16 text with cached FreeType faces. SizedFace turns the context's
// selected font into a face set to the right pixel size, and WalkGlyphs steps through the text for
// both measuring and drawing. The size is state of the shared face, so this lock must be held from
// SizedFace to the last glyph. TextOutW records the call before it looks for a target, and
// ExtTextOutW wraps it in a temporary clip.
std::mutex g_ftLock;  // FreeType faces are used by one thread at a time

// The library and the faces opened so far, kept until the process ends.
struct Faces {
  FT_Library library = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> faces;
  Faces() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Faces() {
    for (auto& [key, face] : faces)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};
Faces& Cache() {
  static Faces& cache = *new Faces();
  return cache;
}
FT_Library Library() { return Cache().library; }

FT_Face FaceOf(const FaceFile& file) {
  auto& faces = Cache().faces;
  auto key = std::make_pair(file.path, file.index);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!Library() || file.path.empty() || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
  // Failures are cached as null too, so a file that cannot be opened is not tried again on each
  // call.
  faces.emplace(key, face);
  return face;
}

// The sized face of the context's font; null when no face is installed.
FT_Face SizedFace(DeviceContext& dc) {
  HGDIOBJ selected;
  {
    // Held just long enough to copy the handle.
    std::lock_guard<std::recursive_mutex> g(dc.lock);
    selected = dc.selected[static_cast<int>(Slot::Font)];
  }
  auto font = LookupAs<FontObject>(selected, OBJ_FONT);
  if (!font) return nullptr;
  FT_Face face = FaceOf(FaceFileOf(*font));
  if (!face) return nullptr;
  LONG height = font->logFont.lfHeight;
  FT_UInt em = 12;
  // Widened to 64 bits first, because negating the least LONG would overflow.
  if (height < 0) em = static_cast<FT_UInt>(-static_cast<int64_t>(height));
  if (height > 0) {
    const int cell = face->ascender - face->descender;
    // Scales the cell height down to an em. With 1000 units per em, ascender 900 and descender
    // -300, a height of 24 gives 24 × 1000 / 1200 = 20.
    em = static_cast<FT_UInt>(std::lround(static_cast<double>(height) * face->units_per_EM / (cell > 0 ? cell : face->units_per_EM)));
  }
  if (em < 1) em = 1;
  if (em > 1000) em = 1000;
  if (FT_Set_Pixel_Sizes(face, 0, em) != 0) return nullptr;
  return face;
}

// The next code point of a UTF-16 text (lone surrogates read as U+FFFD).
char32_t NextCodePoint(const WCHAR* text, int length, int& i) {
  char32_t c = text[i++];
  // The bound on i keeps a high surrogate at the end from reading past the text. D83D DE00 joins
  // to 0x10000 + 0xF400 + 0x200 = 0x1F600, and i moves by two units.
  if (c >= 0xD800 && c < 0xDC00 && i < length && text[i] >= 0xDC00 && text[i] < 0xE000)
    return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
  if (c >= 0xD800 && c < 0xE000) return 0xFFFD;
  return c;
}

struct Metrics {
  int ascent = 0;
  int height = 0;
};

Metrics MetricsOf(FT_Face face) {
  Metrics m;
  // FreeType gives these metrics in 1/64 pixel, so adding 32 before the shift rounds to the
  // nearest pixel: 700 becomes 11.
  m.ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  // The descender is negative and is pushed down by the rounding: -200 becomes -4, which with an
  // ascent of 11 makes a height of 15.
  m.height = m.ascent - static_cast<int>((face->size->metrics.descender - 32) >> 6);
  return m;
}

// Walks the glyphs of a text: calls `glyph(slot, penX)` for each, returns the advance in pixels.
template <typename Fn>
int WalkGlyphs(FT_Face face, const WCHAR* text, int length, bool render, Fn&& glyph) {
  FT_Pos pen = 0;
  for (int i = 0; i < length;) {
    const char32_t c = NextCodePoint(text, length, i);
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // A glyph that fails to load is left out and adds no advance; i has already moved on, so the
    // loop still ends.
    if (FT_Load_Glyph(face, index, render ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
    // The pen stays in 1/64 pixel and is rounded only for placing, so errors do not add up: three
    // advances of 410 end at 19 pixels, where rounding each one would give 18.
    glyph(face->glyph, static_cast<int>((pen + 32) >> 6));
    pen += face->glyph->advance.x;
  }
  return static_cast<int>((pen + 32) >> 6);
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

BOOL WINAPI GetTextExtentPoint32W(HDC handle, LPCWSTR text, int length, SIZE* size) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc || !size || length < 0 || (length > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(g_ftLock);
  FT_Face face = SizedFace(*dc);
  // No usable face counts as success with an empty extent.
  if (!face) {
    size->cx = 0;
    size->cy = 0;
    return TRUE;
  }
  size->cx = WalkGlyphs(face, text, length, false, [](FT_GlyphSlot, int) {});
  size->cy = MetricsOf(face).height;
  return TRUE;
}

BOOL WINAPI TextOutW(HDC handle, int x, int y, LPCWSTR text, int length) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc || length < 0 || (length > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DrawingState state = StateOf(*dc);
  // Comes before the target test, so text sent to a context that draws nowhere is recorded too.
  RecordText(handle, x, y, text, length, state.textColour);
  RasterTarget t;
  if (length == 0 || !TargetOf(*dc, &t)) return TRUE;
  std::lock_guard<std::mutex> g(g_ftLock);
  FT_Face face = SizedFace(*dc);
  if (!face) return TRUE;
  const Metrics m = MetricsOf(face);
  const int ox = x + t.origin.x, oy = y + t.origin.y;
  if (state.backMode == OPAQUE) {
    // The background needs a separate walk before any ink, or it would cover glyphs already drawn.
    const int width = WalkGlyphs(face, text, length, false, [](FT_GlyphSlot, int) {});
    RECT cell = Intersect({ox, oy, ox + width, oy + m.height}, t.clip);
    for (int py = cell.top; py < cell.bottom; ++py)
      for (int px = cell.left; px < cell.right; ++px) t.bitmap->Row(py)[px] = ToPixel(state.backColour);
  }
  const uint32_t ink = ToPixel(state.textColour);
  WalkGlyphs(face, text, length, true, [&](FT_GlyphSlot slot, int penX) {
    const FT_Bitmap& bm = slot->bitmap;
    // The loop below reads one coverage byte per pixel, so other bitmap layouts are skipped; the
    // pen still advances.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int left = ox + penX + slot->bitmap_left;
    const int top = oy + m.ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        // Rows are pitch bytes apart, which can differ from the width. The signed cast keeps the
        // product right for a negative pitch.
        const unsigned a = bm.buffer[static_cast<ptrdiff_t>(row) * bm.pitch + col];
        if (a == 0 || !t.Contains(px, py)) continue;
        uint32_t& p = t.bitmap->Row(py)[px];
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const unsigned d = (p >> shift) & 0xFF, s = (ink >> shift) & 0xFF;
          // Weighted mean per channel, with 127 added for rounding: black ink at coverage 128 over
          // white gives (255 × 127 + 127) / 255 = 127.
          out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
        }
        p = out;
      }
  });
  return TRUE;
}

BOOL WINAPI ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                        const INT* dx) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  // Per-character spacing and options other than clipping are refused. The length limit keeps the
  // cast to int below from turning negative.
  if (!dc || dx || (options & ~ETO_CLIPPED) || ((options & ETO_CLIPPED) && !rect) || length > 0x7FFFFFFFu) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!(options & ETO_CLIPPED)) return TextOutW(handle, x, y, text, static_cast<int>(length));
  DrawingState& state = StateOf(*dc);
  const bool hadClip = state.hasUserClip;
  const RECT oldClip = state.userClip;
  // Intersects with the clip already set, so the text stays inside both.
  IntersectClipRect(handle, rect->left, rect->top, rect->right, rect->bottom);
  const BOOL done = TextOutW(handle, x, y, text, static_cast<int>(length));
  // Put back whether or not the text call succeeded, so the rectangle affects this call alone.
  state.hasUserClip = hadClip;
  state.userClip = oldClip;
  return done;
}
