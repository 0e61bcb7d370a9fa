// CreateFontPackage on HarfBuzz's subsetter. A subset keeps every glyph id in place (glyphs not
// kept, and not components of kept ones, become empty), so glyph indices that a document
// already holds stay valid. The keep list holds glyph ids (TTFCFP_FLAGS_GLYPHLIST) or character
// codes of the Unicode map; glyph 0 is always kept. The layer's setting FONTSUB_RESULT, when
// non-zero, is answered by every call (the failing subsetter for the callers' tests).
#include <win/fontsub.h>
#include <plat/settings.h>

#include <hb-subset.h>
#include <hb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T, void (*Destroy)(T*)>
struct Holder {
  T* p;
  explicit Holder(T* value) : p(value) {}
  ~Holder() {
    if (p) Destroy(p);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
};
using Blob = Holder<hb_blob_t, hb_blob_destroy>;
using Face = Holder<hb_face_t, hb_face_destroy>;
using Font = Holder<hb_font_t, hb_font_destroy>;
using Input = Holder<hb_subset_input_t, hb_subset_input_destroy>;
using Set = Holder<hb_set_t, hb_set_destroy>;

ULONG ForcedResult() {
  auto value = plat::Setting("FONTSUB_RESULT");
  return value ? static_cast<ULONG>(std::strtoul(value->c_str(), nullptr, 10)) : 0;
}

}  // namespace

extern "C" VLDR_EXPORT ULONG CreateFontPackage(const unsigned char* source, ULONG sourceSize, unsigned char** package,
                                               ULONG* packageSize, ULONG* bytesWritten, USHORT flags, USHORT ttcIndex,
                                               USHORT subsetFormat, USHORT subsetLanguage, USHORT subsetPlatform,
                                               USHORT subsetEncoding, const USHORT* keepList, USHORT keepCount,
                                               CFP_ALLOCPROC allocate, CFP_REALLOCPROC reallocate,
                                               CFP_FREEPROC release, void* reserved) {
  if (!source || sourceSize == 0) return ERR_PARAMETER0 + 0;
  if (!package || !packageSize || !bytesWritten) return ERR_PARAMETER0 + 2;
  if (!allocate || !release) return ERR_PARAMETER0 + 13;
  *package = nullptr;
  *packageSize = 0;
  *bytesWritten = 0;
  if (ULONG forced = ForcedResult()) return forced;
  if (flags & TTFCFP_FLAGS_COMPRESS) return ERR_PARAMETER0 + 5;  // compressed packages are not made
  if (subsetFormat != TTFCFP_SUBSET) return ERR_PARAMETER0 + 7;
  if ((flags & TTFCFP_FLAGS_SUBSET) && (!keepList || keepCount == 0)) return ERR_NO_GLYPHS;

  Blob blob(hb_blob_create_or_fail(reinterpret_cast<const char*>(source), sourceSize, HB_MEMORY_MODE_READONLY,
                                   nullptr, nullptr));
  if (!blob.p) return ERR_MEM;
  unsigned faces = hb_face_count(blob.p);
  if (faces == 0) return ERR_FORMAT;
  unsigned index = (flags & TTFCFP_FLAGS_TTC) ? ttcIndex : 0;
  if (index >= faces) return ERR_INVALID_TTC_INDEX;
  Face face(hb_face_create(blob.p, index));
  if (hb_face_get_glyph_count(face.p) == 0) return ERR_FORMAT;

  const char* bytes = nullptr;
  unsigned size = 0;
  Face subset(nullptr);
  Blob whole(nullptr);
  if (flags & TTFCFP_FLAGS_SUBSET) {
    Input input(hb_subset_input_create_or_fail());
    if (!input.p) return ERR_MEM;
    hb_subset_input_set_flags(input.p, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.p);
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.p);
    hb_set_add(glyphs, 0);
    Font font(hb_font_create(face.p));
    Set mapped(hb_set_create());
    hb_face_collect_unicodes(face.p, mapped.p);
    unsigned glyphCount = hb_face_get_glyph_count(face.p);
    for (USHORT i = 0; i < keepCount; ++i) {
      if (flags & TTFCFP_FLAGS_GLYPHLIST) {
        if (keepList[i] >= glyphCount) return ERR_PARAMETER0 + 11;
        hb_set_add(glyphs, keepList[i]);
      } else {
        hb_set_add(unicodes, keepList[i]);
      }
    }
    // Characters that map to kept glyphs stay in the character map.
    for (hb_codepoint_t u = HB_SET_VALUE_INVALID; hb_set_next(mapped.p, &u);) {
      hb_codepoint_t g;
      if (hb_font_get_nominal_glyph(font.p, u, &g) && hb_set_has(glyphs, g)) hb_set_add(unicodes, u);
    }
    subset.p = hb_subset_or_fail(face.p, input.p);
    if (!subset.p) return ERR_GENERIC;
    whole.p = hb_face_reference_blob(subset.p);
  } else {
    // No subset: the face's bytes as they are (a collection's face through the subsetter's
    // table copy, with every glyph).
    if (faces == 1) {
      whole.p = hb_blob_reference(blob.p);
    } else {
      Input input(hb_subset_input_create_or_fail());
      if (!input.p) return ERR_MEM;
      hb_subset_input_set_flags(input.p, HB_SUBSET_FLAGS_RETAIN_GIDS);
      hb_set_add_range(hb_subset_input_glyph_set(input.p), 0, hb_face_get_glyph_count(face.p) - 1);
      subset.p = hb_subset_or_fail(face.p, input.p);
      if (!subset.p) return ERR_GENERIC;
      whole.p = hb_face_reference_blob(subset.p);
    }
  }
  bytes = hb_blob_get_data(whole.p, &size);
  if (!bytes || size == 0) return ERR_GENERIC;
  auto* out = static_cast<unsigned char*>(allocate(size));
  if (!out) return ERR_MEM;
  std::memcpy(out, bytes, size);
  *package = out;
  *packageSize = size;
  *bytesWritten = size;
  return 0;
}
