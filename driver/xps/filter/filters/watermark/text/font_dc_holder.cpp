// FontDcHolder: the display context and the creation and selection of its one font.
#include "font_dc_holder.h"

#include "hresults.h"

#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"

#include <win/sync.h>
#include <win/text.h>

namespace xpswmk {

FontDcHolder::FontDcHolder() {
  dc_ = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (!dc_) throw xpsfw::CXDException(LastErrorResult());
}

FontDcHolder::~FontDcHolder() {
  ReleaseFont();
  if (dc_) DeleteDC(dc_);
}

void FontDcHolder::ApplyStyle(LOGFONTW* logFont, LONG style) {
  logFont->lfWeight = (style == 1 || style == 3) ? FW_BOLD : FW_NORMAL;
  logFont->lfItalic = (style == 2 || style == 3) ? 1 : 0;
}

HRESULT FontDcHolder::CreateFont(const char16_t* face, const LONG* style, LONG pointSize) {
  if (!face) return E_INVALIDARG;
  // The face name and its terminator must fit the record's field.
  if (xpsfw::WideLength(face) >= LF_FACESIZE) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  ReleaseFont();
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(pointSize, GetDeviceCaps(dc_, LOGPIXELSY), 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  win::StrCopy(lf.lfFaceName, LF_FACESIZE, face);
  if (style) ApplyStyle(&lf, *style);
  font_ = CreateFontIndirectW(&lf);
  if (!font_) return LastErrorResult();
  previousFont_ = SelectObject(dc_, font_);
  if (!previousFont_) {
    HRESULT hr = LastErrorResult();
    DeleteObject(font_);
    font_ = nullptr;
    return hr;
  }
  return S_OK;
}

HRESULT FontDcHolder::SelectFamilyFont(const char16_t* face, LONG pointSize) {
  return CreateFont(face, nullptr, pointSize);
}

HRESULT FontDcHolder::SelectStyledFont(const char16_t* face, LONG style, LONG pointSize) {
  return CreateFont(face, &style, pointSize);
}

void FontDcHolder::ReleaseFont() {
  if (previousFont_) SelectObject(dc_, previousFont_);
  previousFont_ = nullptr;
  if (font_) DeleteObject(font_);
  font_ = nullptr;
}

}  // namespace xpswmk
