// The two texts of the watermark's markup that the Glyphs writer and the watermark element share:
// the escaped form of a Glyphs element's Unicode text, and the RenderTransform attribute of a
// placement matrix.
#pragma once

#include "core/com_bstr.h"
#include "core/matrix2d.h"

#include <win/hresult.h>

namespace xpswmk {

// Escapes the text in place for a UnicodeString attribute: "&", "<", ">", the double quote and
// the apostrophe become entities (the ampersand first, so that no entity is escaped twice), and
// a text that begins with "{" gets the escape "{}" before it, so that it is not read as a
// markup extension. An empty or null text stays as it is. E_POINTER for a null text holder.
HRESULT EscapeGlyphsText(xpsfw::ComBstr* text);

// RenderTransform="m11,m12,m21,m22,dx,dy" with six decimals each; the empty text for the
// identity. E_FAIL when the matrix cannot give its elements, E_POINTER for a null out.
HRESULT RenderTransformText(const xpsfw::Matrix2D& matrix, xpsfw::ComBstr* text);

}  // namespace xpswmk
