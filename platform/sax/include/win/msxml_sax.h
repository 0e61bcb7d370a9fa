// The streaming XML reader of the layer: the SAXXMLReader60 class and the SAX interfaces that
// the system's code calls, made through CoCreateInstance(CLSID_SAXXMLReader60).
//
// These interfaces are the layer's own contract: the content handler and the attribute list keep
// the names, arguments and slot order of the system's SAX interfaces; the reader keeps only the
// members the system calls (its table is not that of any other implementation).
//
// Behaviour the system's code relies on:
// - parse takes a VARIANT holding an ISequentialStream or IStream (VT_UNKNOWN) or the text
//   itself (VT_BSTR). The document is read in chunks as it is parsed; it is never held whole.
// - Every text arrives as a (pointer, length) view of UTF-16 that is valid during the call
//   only; texts are not terminated where the length ends.
// - Attributes are listed in source order, the xmlns and xmlns:p declarations among them (their
//   namespace URI is empty, their local name is "xmlns" or p); values are decoded (entities and
//   character references replaced, white space normalised as XML says). startPrefixMapping
//   comes before and endPrefixMapping after the element that declares a prefix.
// - A handler that returns a failure stops the parse; parse returns that failure. A document
//   that is not well-formed XML (an undeclared prefix included) fails with E_FAIL. A document
//   type declaration is refused, no entity besides the predefined ones exists, and nothing is
//   fetched from outside.
// - For tests of the callers' failure paths, the setting SAX_CONTENT_HANDLER (an HRESULT, e.g.
//   0x80004005) makes putContentHandler refuse every handler with that failure.
#pragma once

#include <win/com.h>

struct ISAXLocator;

struct ISAXAttributes : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE getLength(int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getURI(int index, const WCHAR** uri, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getLocalName(int index, const WCHAR** name, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getQName(int index, const WCHAR** name, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getName(int index, const WCHAR** uri, int* uriLength,
                                            const WCHAR** localName, int* localNameLength,
                                            const WCHAR** qName, int* qNameLength) = 0;
  virtual HRESULT STDMETHODCALLTYPE getIndexFromName(const WCHAR* uri, int uriLength,
                                                     const WCHAR* localName, int localNameLength,
                                                     int* index) = 0;
  virtual HRESULT STDMETHODCALLTYPE getIndexFromQName(const WCHAR* qName, int qNameLength, int* index) = 0;
  virtual HRESULT STDMETHODCALLTYPE getType(int index, const WCHAR** type, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getTypeFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                                    int localNameLength, const WCHAR** type, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getTypeFromQName(const WCHAR* qName, int qNameLength,
                                                     const WCHAR** type, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getValue(int index, const WCHAR** value, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getValueFromName(const WCHAR* uri, int uriLength, const WCHAR* localName,
                                                     int localNameLength, const WCHAR** value, int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE getValueFromQName(const WCHAR* qName, int qNameLength,
                                                      const WCHAR** value, int* length) = 0;

 protected:
  ~ISAXAttributes() = default;
};
VLDR_DECLARE_IID(ISAXAttributes, 0xF078ABE1, 0x45D2, 0x4832, 0x91, 0xEA, 0x44, 0x66, 0xCE, 0x2F, 0x25, 0xC9)

struct ISAXContentHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* locator) = 0;
  virtual HRESULT STDMETHODCALLTYPE startDocument() = 0;
  virtual HRESULT STDMETHODCALLTYPE endDocument() = 0;
  virtual HRESULT STDMETHODCALLTYPE startPrefixMapping(const WCHAR* prefix, int prefixLength,
                                                       const WCHAR* uri, int uriLength) = 0;
  virtual HRESULT STDMETHODCALLTYPE endPrefixMapping(const WCHAR* prefix, int prefixLength) = 0;
  virtual HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength,
                                                 const WCHAR* localName, int localNameLength,
                                                 const WCHAR* qName, int qNameLength,
                                                 ISAXAttributes* attributes) = 0;
  virtual HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength,
                                               const WCHAR* localName, int localNameLength,
                                               const WCHAR* qName, int qNameLength) = 0;
  virtual HRESULT STDMETHODCALLTYPE characters(const WCHAR* chars, int length) = 0;
  virtual HRESULT STDMETHODCALLTYPE ignorableWhitespace(const WCHAR* chars, int length) = 0;
  virtual HRESULT STDMETHODCALLTYPE processingInstruction(const WCHAR* target, int targetLength,
                                                          const WCHAR* data, int dataLength) = 0;
  virtual HRESULT STDMETHODCALLTYPE skippedEntity(const WCHAR* name, int length) = 0;

 protected:
  ~ISAXContentHandler() = default;
};
VLDR_DECLARE_IID(ISAXContentHandler, 0x1545CDFA, 0x9E4E, 0x4497, 0xA8, 0xA4, 0x2B, 0xF7, 0xD0, 0x11, 0x2C, 0x44)

struct ISAXXMLReader : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE getContentHandler(ISAXContentHandler** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE putContentHandler(ISAXContentHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE parse(VARIANT input) = 0;

 protected:
  ~ISAXXMLReader() = default;
};
VLDR_DECLARE_IID(ISAXXMLReader, 0xA4F96ED0, 0xF829, 0x476E, 0x81, 0xC0, 0xCD, 0xC7, 0xBD, 0x2A, 0x08, 0x02)

// The class identifier lives in the layer's SAX library: code that names it loads the library,
// which registers the class.
extern "C" PLATAPI const CLSID CLSID_SAXXMLReader60;

namespace plat {
// Registers the reader's class in the COM class table. Runs when the library loads; callable
// again (a second registration changes nothing).
PLATAPI void RegisterSaxClasses();
}  // namespace plat
