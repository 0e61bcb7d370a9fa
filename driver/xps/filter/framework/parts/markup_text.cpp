// The direct markup writers and the attribute escapers.
#include "parts/markup_text.h"

#include "core/com_bstr.h"
#include "core/xd_exception.h"

#include <cstdint>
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
  // Runs without a character to escape are appended whole; the three that are escaped all lie
  // below 64, so one mask tells them apart.
  constexpr uint64_t kEscaped = (uint64_t{1} << u'&') | (uint64_t{1} << u'<') | (uint64_t{1} << u'"');
  int run = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t c = value[i];
    if (c >= 64 || !((kEscaped >> c) & 1)) continue;
    const char16_t* entity = c == u'&' ? u"&amp;" : c == u'<' ? u"&lt;" : u"&quot;";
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
