// Test support: writes small print tickets (features, options, scored properties, values,
// parameters) with any prefixes, and loads them into DOM documents, so that test cases stay short.
#pragma once

#include "ticket/print_schema_namespaces.h"

#include <win/comptr.h>
#include <win/msxml.h>
#include <win/text.h>

#include <string>
#include <utility>
#include <vector>

namespace xpsfw::testing {

class TicketWriter {
 public:
  // The usual declarations: psf, psk, xsi, xsd and zqdm for the private DEVMODE namespace.
  static TicketWriter Usual() {
    return TicketWriter()
        .Declare("psf", Utf8(kFrameworkUri))
        .Declare("psk", Utf8(kKeywordsUri))
        .Declare("xsi", Utf8(kXsiUri))
        .Declare("xsd", Utf8(kXsdUri))
        .Declare("zqdm", Utf8(PrivateNamespaceUri().c_str()));
  }

  // prefix "" declares the default namespace. The element prefix is the first prefix declared
  // for the framework namespace, unless set with FrameworkPrefix.
  TicketWriter& Declare(const std::string& prefix, const std::string& uri) {
    declarations_.emplace_back(prefix, uri);
    if (uri == Utf8(kFrameworkUri) && !framework_) {
      f_ = prefix.empty() ? "" : prefix + ":";
      framework_ = true;
    }
    return *this;
  }
  TicketWriter& FrameworkPrefix(const std::string& prefix) {
    f_ = prefix.empty() ? "" : prefix + ":";
    framework_ = true;
    return *this;
  }

  std::string Feature(const std::string& name, const std::string& body = "") const { return Named("Feature", name, body); }
  std::string Option(const std::string& name, const std::string& body = "") const { return Named("Option", name, body); }
  std::string ScoredProperty(const std::string& name, const std::string& body) const { return Named("ScoredProperty", name, body); }
  std::string Property(const std::string& name, const std::string& body) const { return Named("Property", name, body); }
  std::string ParameterInit(const std::string& name, const std::string& body) const { return Named("ParameterInit", name, body); }
  std::string ParameterRef(const std::string& name) const { return Named("ParameterRef", name, ""); }
  // A Value; type "" leaves the type attribute out.
  std::string Value(const std::string& text, const std::string& type = "xsd:integer") const {
    std::string attr = type.empty() ? "" : " xsi:type=\"" + type + "\"";
    return "<" + f_ + "Value" + attr + ">" + text + "</" + f_ + "Value>";
  }
  std::string IntegerProperty(const std::string& name, long v) const { return ScoredProperty(name, Value(std::to_string(v))); }

  std::string Ticket(const std::string& body) const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + f_ + "PrintTicket";
    for (const auto& [prefix, uri] : declarations_)
      text += (prefix.empty() ? std::string(" xmlns") : " xmlns:" + prefix) + "=\"" + uri + "\"";
    return text + " version=\"1\">" + body + "</" + f_ + "PrintTicket>";
  }

  static std::string Utf8(const char16_t* t) { return win::Utf16ToUtf8(t); }

 private:
  std::string Named(const char* element, const std::string& name, const std::string& body) const {
    std::string attr = name.empty() ? "" : " name=\"" + name + "\"";
    if (body.empty()) return "<" + f_ + element + attr + "/>";
    return "<" + f_ + element + attr + ">" + body + "</" + f_ + element + ">";
  }

  std::vector<std::pair<std::string, std::string>> declarations_;
  std::string f_ = "psf:";
  bool framework_ = false;
};

// A new DOM document loaded from the text (null when it does not load).
inline win::ComPtr<IXMLDOMDocument2> LoadDom(const std::string& xml) {
  win::ComPtr<IXMLDOMDocument2> dom;
  if (FAILED(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                              dom.PutVoid())))
    return nullptr;
  std::u16string wide = win::Utf8ToUtf16(xml);
  BSTR text = SysAllocString(wide.c_str());
  VARIANT_BOOL ok = VARIANT_FALSE;
  dom->loadXML(text, &ok);
  SysFreeString(text);
  return ok == VARIANT_TRUE ? dom : nullptr;
}

inline std::string XmlOf(IXMLDOMNode* node) {
  BSTR xml = nullptr;
  node->get_xml(&xml);
  std::string s = win::Utf16ToUtf8(xml ? xml : u"");
  SysFreeString(xml);
  return s;
}

// COM for the test's thread.
class ComScope {
 public:
  ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComScope() { CoUninitialize(); }
};

}  // namespace xpsfw::testing
