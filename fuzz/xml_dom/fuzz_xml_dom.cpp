// Fuzz target: the DOM loads any bytes; what it loads, written out again after every namespace
// declaration has been removed from every element, must load again (the writer declares what the
// nodes still use), and the loaded copy writes the same text.
#include <win/comptr.h>
#include <win/msxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using win::ComPtr;

ComPtr<IXMLDOMDocument2> NewDocument() {
  ComPtr<IXMLDOMDocument2> doc;
  CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2, doc.PutVoid());
  return doc;
}

bool LoadBytes(IXMLDOMDocument2* doc, const uint8_t* data, size_t size) {
  ComPtr<IStream> s;
  CreateStreamOnHGlobal(nullptr, TRUE, s.Put());
  ULONG written = 0;
  s->Write(data, static_cast<ULONG>(size), &written);
  LARGE_INTEGER zero{};
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = s.Get();
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->load(source, &ok);
  return ok == VARIANT_TRUE;
}

void DropDeclarations(IXMLDOMDocument2* doc) {
  BSTR all = SysAllocString(u"//*");
  ComPtr<IXMLDOMNodeList> elements;
  doc->selectNodes(all, elements.Put());
  SysFreeString(all);
  if (!elements) return;
  ComPtr<IXMLDOMNode> node;
  while (elements->nextNode(node.Put()) == S_OK && node) {
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    if (node->get_attributes(attributes.Put()) != S_OK) continue;
    std::vector<BSTR> names;
    ComPtr<IXMLDOMNode> item;
    while (attributes->nextNode(item.Put()) == S_OK && item) {
      BSTR name = nullptr;
      item->get_nodeName(&name);
      if (name && name[0] == u'x' && name[1] == u'm' && name[2] == u'l' && name[3] == u'n' && name[4] == u's')
        names.push_back(name);
      else
        SysFreeString(name);
    }
    for (BSTR name : names) {
      ComPtr<IXMLDOMNode> removed;
      attributes->removeNamedItem(name, removed.Put());
      SysFreeString(name);
    }
  }
}

std::u16string Xml(IXMLDOMNode* node) {
  BSTR xml = nullptr;
  node->get_xml(&xml);
  std::u16string s = xml ? xml : u"";
  SysFreeString(xml);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!initialised || size > (1u << 16)) return 0;
  ComPtr<IXMLDOMDocument2> doc = NewDocument();
  if (!doc || !LoadBytes(doc.Get(), data, size)) return 0;
  DropDeclarations(doc.Get());
  std::u16string text = Xml(doc.Get());
  ComPtr<IXMLDOMDocument2> again = NewDocument();
  BSTR b = SysAllocString(text.c_str());
  VARIANT_BOOL ok = VARIANT_FALSE;
  again->loadXML(b, &ok);
  SysFreeString(b);
  if (ok != VARIANT_TRUE) __builtin_trap();  // the written text lost a namespace or is not XML
  if (Xml(again.Get()) != text) __builtin_trap();  // writing what was read changes nothing
  return 0;
}
