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

void AppendAttributeValue(std::u16string* out, const WCHAR* value, int length) {
  // Runs without a character to escape are appended whole.
  int run = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t* entity = value[i] == u'&' ? u"&amp;" : value[i] == u'<' ? u"&lt;" : value[i] == u'"' ? u"&quot;" : nullptr;
    if (!entity) continue;
    out->append(value + run, static_cast<size_t>(i - run));
    out->append(entity);
    run = i + 1;
  }
  if (length > run) out->append(value + run, static_cast<size_t>(length - run));
}

void AppendAttributeValue(WideStringBuffer* out, const WCHAR* value, int length) {
  std::u16string text;
  text.reserve(static_cast<size_t>(length > 0 ? length : 0));
  AppendAttributeValue(&text, value, length);
  out->Append(text.c_str());
}

}  // namespace xpsfw
