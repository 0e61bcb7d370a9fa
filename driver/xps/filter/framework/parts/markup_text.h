// Writing markup text into part streams and making text safe for attribute values.
//
// Markup is UTF-16 inside the filters and UTF-8 in parts. The direct writers convert a whole
// text and write it with one call; the escapers make text safe between double quotes.
#pragma once

#include "core/utf8_converter.h"
#include "core/wide_string_buffer.h"

#include <win/com.h>
#include <win/print_streams.h>

#include <string>

namespace xpsfw {

// Converts the text to UTF-8 and hands the bytes to write(bytes, count); the conversion's
// failure (E_FAIL for an empty text) or write's result. Throws what the converter throws.
template <typename Write>
HRESULT WithUtf8(WideStringBuffer* text, Write&& write) {
  Utf8Converter converter(text);
  const BYTE* bytes = nullptr;
  ULONG count = 0;
  HRESULT hr = converter.Convert(&bytes, &count);
  return FAILED(hr) ? hr : write(bytes, count);
}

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
void AppendAttributeValue(std::u16string* out, const WCHAR* value, int length);

}  // namespace xpsfw
