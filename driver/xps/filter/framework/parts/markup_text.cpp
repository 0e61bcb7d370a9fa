// The direct markup writers and the attribute escapers.
#include "parts/markup_text.h"

#include "core/com_bstr.h"
#include "core/xd_exception.h"

#include <string>

namespace xpsfw {

HRESULT WriteTextToStream(WideStringBuffer* text, IPrintWriteStream* stream) {
  if (!text || !stream) return E_POINTER;
  return CatchXD([&]() -> HRESULT {
    if (text->Length() == 0) return S_OK;
    return WithUtf8(text, [&](const BYTE* bytes, ULONG count) {
      ULONG written = 0;
      return stream->WriteBytes(bytes, count, &written);
    });
  });
}

HRESULT WriteTextToSequentialStream(WideStringBuffer* text, ISequentialStream* stream) {
  if (!text || !stream) return E_POINTER;
  return CatchXD([&]() -> HRESULT {
    return WithUtf8(text, [&](const BYTE* bytes, ULONG count) {
      ULONG written = 0;
      return stream->Write(bytes, count, &written);
    });
  });
}

HRESULT EscapeXmlText(BSTR* text) {
  if (!text) return E_POINTER;
  if (SysStringLen(*text) == 0) return S_OK;
  return CatchXD([&]() -> HRESULT {
    WideStringBuffer buffer;
    buffer.AssignN(*text, SysStringLen(*text));
    static const char16_t* const kReplacements[][2] = {
        {u"&", u"&amp;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"},
    };
    for (const auto& r : kReplacements) buffer.ReplaceAll(r[0], r[1]);
    BSTR escaped = AllocBstrOrThrow(buffer.Text());
    SysFreeString(*text);
    *text = escaped;
    return S_OK;
  });
}

namespace {

// '"', '&' and '<', the characters an attribute value escapes, all lie between 32 and 63, so one
// 32-bit mask over c - 32 tells them apart.
inline bool Escaped(char16_t c) {
  const unsigned d = static_cast<unsigned>(c) - 32u;
  return d < 32u && ((0x10000044u >> d) & 1u) != 0;
}

}  // namespace

void AppendAttributeValue(std::u16string* out, const WCHAR* value, int length) {
  if (length <= 0) return;
  // Runs without a character to escape are appended whole.
  const WCHAR* p = value;
  const WCHAR* const end = value + length;
  for (;;) {
    const WCHAR* run = p;
    while (p != end && !Escaped(*p)) ++p;
    out->append(run, static_cast<size_t>(p - run));
    if (p == end) return;
    out->append(*p == u'&' ? u"&amp;" : *p == u'<' ? u"&lt;" : u"&quot;");
    ++p;
  }
}

void AppendAttributeValue(WideStringBuffer* out, const WCHAR* value, int length) {
  std::u16string text;
  text.reserve(static_cast<size_t>(length > 0 ? length : 0));
  AppendAttributeValue(&text, value, length);
  out->Append(text.c_str());
}

}  // namespace xpsfw
