// Writing markup text into part streams and making text safe for attribute values.
//
// Markup is UTF-16 inside the filters and UTF-8 in parts. The direct writers convert a whole
// text and write it with one call; the escapers make text safe between double quotes.
#pragma once

#include "core/wide_string_buffer.h"

#include <win/com.h>
#include <win/print_streams.h>

namespace xpsfw {

// The text as UTF-8 in one WriteBytes call. E_POINTER for a null text or stream; an empty text
// writes nothing (S_OK). The result is that of WriteBytes.
HRESULT WriteTextToStream(WideStringBuffer* text, IPrintWriteStream* stream);
// The same through ISequentialStream::Write; an empty text fails (E_FAIL).
HRESULT WriteTextToSequentialStream(WideStringBuffer* text, ISequentialStream* stream);

// Replaces the BSTR by its attribute-safe form: & < > " and ' become entities (the ampersand
// first, so no entity is escaped twice). An empty BSTR stays as it is.
HRESULT EscapeXmlText(BSTR* text);

// Appends an attribute value as decoded by the reader, with &, < and " turned into entities, so
// that any value re-serialises into well-formed markup; a value without them is appended as it
// stands.
void AppendAttributeValue(WideStringBuffer* out, const WCHAR* value, int length);

}  // namespace xpsfw
