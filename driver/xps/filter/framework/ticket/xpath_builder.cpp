// XPath steps of ticket access (see xpath_builder.h).
#include "ticket/xpath_builder.h"

#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"

namespace xpsfw {
namespace {

bool IsNameStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(char16_t c) {
  return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

}  // namespace

bool IsQName(const char16_t* name) {
  if (!name || !*name) return false;
  bool partStart = true;
  int colons = 0;
  for (const char16_t* p = name; *p; ++p) {
    if (*p == u':') {
      if (partStart || ++colons > 1) return false;
      partStart = true;
      continue;
    }
    if (partStart ? !IsNameStart(*p) : !IsNameChar(*p)) return false;
    partStart = false;
  }
  return !partStart;
}

XPathBuilder::XPathBuilder(const char16_t* frameworkPrefix) : frameworkPrefix_(frameworkPrefix) {
  // Without its prefix every step would name elements outside the framework namespace and
  // select nothing, which reads as a feature the ticket lacks.
  if (frameworkPrefix && !frameworkPrefix_.Get()) throw CXDException(E_OUTOFMEMORY);
}

HRESULT XPathBuilder::GetPath(BSTR* out) const {
  if (!out) return E_POINTER;
  return path_.CopyTo(out);
}

HRESULT XPathBuilder::AddNamed(const char16_t* format, const char16_t* prefix, const char16_t* name) {
  return CatchXD([&]() -> HRESULT {
    WideStringBuffer qname(prefix ? prefix : u"");
    qname.Append(name ? name : u"");
    if (!IsQName(qname.Text())) return E_INVALIDARG;
    WideStringBuffer step;
    step.Format(format, frameworkPrefix_.Text(), qname.Text());
    return path_.AppendText(step.Text());
  });
}

HRESULT XPathBuilder::AddFeature(const char16_t* prefix, const char16_t* name) {
  return AddNamed(u"//%sFeature[@name = \"%s\"]", prefix, name);
}

HRESULT XPathBuilder::AddProperty(const char16_t* prefix, const char16_t* name) {
  return AddNamed(u"//%sProperty[@name = \"%s\"]", prefix, name);
}

HRESULT XPathBuilder::AddScoredProperty(const char16_t* prefix, const char16_t* name) {
  return AddNamed(u"//%sScoredProperty[@name = \"%s\"]", prefix, name);
}

HRESULT XPathBuilder::AddParameterInit(const char16_t* prefix, const char16_t* name) {
  return AddNamed(u"//%sParameterInit[@name = \"%s\"]", prefix, name);
}

HRESULT XPathBuilder::AddOption(const char16_t* prefix) {
  return CatchXD([&]() -> HRESULT {
    const char16_t* p = prefix ? prefix : u"";
    WideStringBuffer check(p);
    check.Append(u"OptionName");
    if (!IsQName(check.Text())) return E_INVALIDARG;
    WideStringBuffer before(path_.Text());
    WideStringBuffer step;
    const char16_t* fw = frameworkPrefix_.Text();
    step.Format(u"/%sOption | %s/%sScoredProperty[@name = \"%sOptionName\"]/%sValue", fw, before.Text(), fw, p, fw);
    return path_.AppendText(step.Text());
  });
}

}  // namespace xpsfw
