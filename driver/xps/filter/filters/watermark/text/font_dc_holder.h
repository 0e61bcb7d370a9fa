// FontDcHolder: a display device context and the one font selected into it. The font finder
// and the font embedder are font DC holders; each owns its context from construction to
// destruction.
#pragma once

#include <win/gdi_fonts.h>
#include <win/hresult.h>

namespace xpswmk {

class FontDcHolder {
 public:
  // Creates the display context; a failure throws CXDException with the last error.
  FontDcHolder();
  virtual ~FontDcHolder();
  FontDcHolder(const FontDcHolder&) = delete;
  FontDcHolder& operator=(const FontDcHolder&) = delete;

  // Creates the font of face (shorter than 32 characters) at pointSize, with the style code when
  // one is given (else regular weight, upright), releases the font held and selects the new one.
  virtual HRESULT CreateFont(const char16_t* face, const LONG* style, LONG pointSize);
  virtual HRESULT SelectFamilyFont(const char16_t* face, LONG pointSize);
  virtual HRESULT SelectStyledFont(const char16_t* face, LONG style, LONG pointSize);
  // Selects the previous font back and deletes the font held.
  virtual void ReleaseFont();

  HDC Dc() const { return dc_; }

 protected:
  // Weight 700 for bold (1, 3), italic for 2 and 3, weight 400 and upright otherwise.
  static void ApplyStyle(LOGFONTW* logFont, LONG style);

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previousFont_ = nullptr;
};

}  // namespace xpswmk
