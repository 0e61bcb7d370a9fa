// FontFinder and FontLocator: from a requested family, style code and text to an installed face
// that may be embedded and that maps the text, with its style code. A family that is not
// installed gives the face the system substitutes; a face that forbids embedding gives the
// icon-title font; a face that lacks characters of the text gives the first installed TrueType
// family that has them all, else the one that has most (the requested face on ties).
#pragma once

#include "font_dc_holder.h"

#include "core/com_bstr.h"

#include <memory>

namespace xpswmk {

class FontEmbedder;

class FontFinder : public FontDcHolder {
 public:
  // Empty face or text: E_INVALIDARG. Leaves no font selected.
  HRESULT Find(const char16_t* face, LONG style, LONG pointSize, const char16_t* text);
  // Copies of the face and style found; E_PENDING before a successful Find.
  HRESULT GetResult(BSTR* face, LONG* style) const;

 private:
  struct Candidate {
    xpsfw::ComBstr face;
    LONG mapped;
  };

  HRESULT SelectFamily(const char16_t* face, LONG pointSize);
  HRESULT FamilyExists(const char16_t* face, bool* exists);
  HRESULT HasStyle(const char16_t* face, LONG style, bool* has);
  HRESULT IsEmbeddable(bool* embeddable);
  HRESULT IconTitleFontName(xpsfw::ComBstr* name);
  HRESULT StyleFromMetrics(xpsfw::ComBstr* name, LONG* style);
  HRESULT Coverage(const char16_t* text, LONG* missing, LONG* mapped);
  HRESULT FindCoveringFont(LONG mapped, LONG pointSize, const char16_t* text);
  HRESULT Enumerate(const char16_t* face, LONG style, bool firstSeen, bool* seen, bool* matched);

  bool valid_ = false;
  xpsfw::ComBstr face_;
  LONG style_ = 0;
};

class FontLocator {
 public:
  // Empty face: E_INVALIDARG; null outputs: E_POINTER.
  HRESULT Find(const char16_t* face, LONG style, LONG pointSize, const char16_t* text, BSTR* foundFace,
               LONG* foundStyle);
  // A new embedder of the face found; E_PENDING before a successful Find.
  HRESULT CreateEmbedder(std::unique_ptr<FontEmbedder>* embedder);

 private:
  bool found_ = false;
  std::unique_ptr<FontFinder> finder_;
  LONG pointSize_ = 0;
};

}  // namespace xpswmk
