// The attribute list handed to startElement: the element's attributes in source order as
// UTF-16 texts that stay put while the handler runs. One list serves a whole parse; it is
// refilled for every element.
#pragma once

#include <win/msxml_sax.h>

#include <atomic>
#include <string>
#include <vector>

namespace sax {

// Holds the attributes of the element being started and shows them to the content handler through
// ISAXAttributes. The reader writes the entries through Items() before it calls startElement, and
// the handler then reads them by index or by name. Both sides share the one vector, so changing it
// invalidates the pointers that the getters have lent out.
struct Attribute {
  std::u16string uri;
  // For a declaration the reader fills this early: "a" for xmlns:a, "xmlns" for a plain xmlns. A
  // text still empty marks an attribute whose prefix is yet to be resolved.
  std::u16string localName;
  std::u16string qName;
  std::u16string value;
};

class AttributeList final : public ISAXAttributes {
 public:
  // The reader overwrites entries in place and then resizes to the element's count, so that none
  // of the previous element's attributes stay visible.
  std::vector<Attribute>& Items() { return items_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  // The list belongs to its parse: references only keep count.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // Reaching zero frees nothing, because the list is a member of the parse and ends with it. A
  // handler must not keep the pointer beyond that.
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }

  HRESULT STDMETHODCALLTYPE getLength(int* length) override;
  HRESULT STDMETHODCALLTYPE getURI(int index, const WCHAR** uri, int* length) override;
  HRESULT STDMETHODCALLTYPE getLocalName(int index, const WCHAR** name, int* length) override;
  HRESULT STDMETHODCALLTYPE getQName(int index, const WCHAR** name, int* length) override;
  HRESULT STDMETHODCALLTYPE getName(int index, const WCHAR** uri, int* uriLength, const WCHAR** localName,
                                    int* localNameLength, const WCHAR** qName, int* qNameLength) override;
  HRESULT STDMETHODCALLTYPE getIndexFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                             int localNameLength, int* index) override;
  HRESULT STDMETHODCALLTYPE getIndexFromQName(const WCHAR* qName, int qNameLength, int* index) override;
  HRESULT STDMETHODCALLTYPE getType(int index, const WCHAR** type, int* length) override;
  HRESULT STDMETHODCALLTYPE getTypeFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                            int localNameLength, const WCHAR** type, int* length) override;
  HRESULT STDMETHODCALLTYPE getTypeFromQName(const WCHAR* qName, int qNameLength, const WCHAR** type,
                                             int* length) override;
  HRESULT STDMETHODCALLTYPE getValue(int index, const WCHAR** value, int* length) override;
  HRESULT STDMETHODCALLTYPE getValueFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                             int localNameLength, const WCHAR** value, int* length) override;
  HRESULT STDMETHODCALLTYPE getValueFromQName(const WCHAR* qName, int qNameLength, const WCHAR** value,
                                              int* length) override;

 private:
  const Attribute* At(int index) const;
  static HRESULT Give(const std::u16string& text, const WCHAR** out, int* length);

  // Starts at 1 for the owner, so a handler's matched AddRef and Release go to 2 and back to 1.
  std::atomic<ULONG> refs_{1};
  std::vector<Attribute> items_;
};

}  // namespace sax
