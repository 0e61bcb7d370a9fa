// The XML DOM of the layer: the DOMDocument60 class and the DOM interfaces that the system's code
// calls, made through CoCreateInstance(CLSID_DOMDocument60).
//
// These interfaces are the layer's own contract. They keep the names, arguments, results and
// slot order of the system's XML DOM for the members that the system calls, and leave out the
// members it never calls, so their tables are not those of any other implementation: objects
// made here are called through these declarations only.
//
// Behaviour the system's code relies on:
// - Loading (load from an IStream or ISequentialStream, loadXML from text) accepts no document
//   type declaration (a DOCTYPE is a parse error), expands no entity besides the predefined ones
//   and character references, and never reaches the network. A failed load leaves an empty
//   document and returns S_FALSE with VARIANT_FALSE; parseError tells why.
// - Unless preserveWhiteSpace is set before loading, text nodes made only of white space are
//   dropped (xml:space="preserve" keeps them), and `text` of an element is trimmed.
// - Namespace declarations are attributes: an element's attribute map lists its xmlns and
//   xmlns:p declarations (first, in their order) and then its other attributes; getAttribute,
//   setAttribute, removeAttribute and attribute nodes created with the name xmlns:p declare,
//   change and remove them. Removing a declaration never changes the namespace of a node that
//   uses it; the written text declares it again where it is needed.
// - Writing `text` stores the text as given: nothing in it is read as markup or an entity.
// - `xml` of a document starts with <?xml version="1.0" encoding="UTF-8"?>: the text is meant to
//   be stored as UTF-8. A document also answers IStream: reading it gives that text in UTF-8.
// - selectNodes and selectSingleNode evaluate XPath 1.0 (SelectionLanguage "XPath", the only
//   language) with the prefixes bound by the SelectionNamespaces property; selectNodes gives a
//   fixed list in document order, childNodes a live one.
// - The IDispatch members of these interfaces are not offered (E_NOTIMPL).
#pragma once

#include <win/com.h>

enum DOMNodeType : LONG {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
struct IXMLDOMParseError;

struct IXMLDOMNode : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_nodeName(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_nodeValue(VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_nodeValue(VARIANT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_nodeType(DOMNodeType* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_parentNode(IXMLDOMNode** parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_childNodes(IXMLDOMNodeList** children) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_lastChild(IXMLDOMNode** child) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_previousSibling(IXMLDOMNode** sibling) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_nextSibling(IXMLDOMNode** sibling) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
  virtual HRESULT STDMETHODCALLTYPE removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) = 0;
  virtual HRESULT STDMETHODCALLTYPE appendChild(IXMLDOMNode* child, IXMLDOMNode** appended) = 0;
  virtual HRESULT STDMETHODCALLTYPE hasChildNodes(VARIANT_BOOL* has) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_text(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_text(BSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_nodeTypedValue(VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_xml(BSTR* xml) = 0;
  virtual HRESULT STDMETHODCALLTYPE selectNodes(BSTR query, IXMLDOMNodeList** nodes) = 0;
  virtual HRESULT STDMETHODCALLTYPE selectSingleNode(BSTR query, IXMLDOMNode** node) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_namespaceURI(BSTR* uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_prefix(BSTR* prefix) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_baseName(BSTR* name) = 0;

 protected:
  ~IXMLDOMNode() = default;
};
VLDR_DECLARE_IID(IXMLDOMNode, 0x2933BF80, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

struct IXMLDOMNodeList : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** node) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_length(LONG* length) = 0;
  // The next node of the list's own cursor; S_FALSE and null after the last.
  virtual HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** node) = 0;
  virtual HRESULT STDMETHODCALLTYPE reset() = 0;

 protected:
  ~IXMLDOMNodeList() = default;
};
VLDR_DECLARE_IID(IXMLDOMNodeList, 0x2933BF82, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

struct IXMLDOMNamedNodeMap : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE getNamedItem(BSTR name, IXMLDOMNode** node) = 0;
  virtual HRESULT STDMETHODCALLTYPE setNamedItem(IXMLDOMNode* node, IXMLDOMNode** replaced) = 0;
  virtual HRESULT STDMETHODCALLTYPE removeNamedItem(BSTR name, IXMLDOMNode** removed) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** node) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_length(LONG* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** node) = 0;
  virtual HRESULT STDMETHODCALLTYPE reset() = 0;

 protected:
  ~IXMLDOMNamedNodeMap() = default;
};
VLDR_DECLARE_IID(IXMLDOMNamedNodeMap, 0x2933BF83, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

struct IXMLDOMAttribute : IXMLDOMNode {
  virtual HRESULT STDMETHODCALLTYPE get_name(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_value(VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_value(VARIANT value) = 0;

 protected:
  ~IXMLDOMAttribute() = default;
};
VLDR_DECLARE_IID(IXMLDOMAttribute, 0x2933BF85, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

struct IXMLDOMElement : IXMLDOMNode {
  virtual HRESULT STDMETHODCALLTYPE get_tagName(BSTR* name) = 0;
  // VT_BSTR and S_OK, or VT_NULL and S_FALSE when the element has no such attribute.
  virtual HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, VARIANT* value) = 0;
  // A prefixed name takes the namespace its prefix has at the element (or, for an element not
  // yet in the document, at the document's root); an unknown prefix gives E_INVALIDARG.
  virtual HRESULT STDMETHODCALLTYPE setAttribute(BSTR name, VARIANT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE removeAttribute(BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE getAttributeNode(BSTR name, IXMLDOMAttribute** attribute) = 0;
  virtual HRESULT STDMETHODCALLTYPE setAttributeNode(IXMLDOMAttribute* attribute,
                                                     IXMLDOMAttribute** replaced) = 0;
  virtual HRESULT STDMETHODCALLTYPE removeAttributeNode(IXMLDOMAttribute* attribute,
                                                        IXMLDOMAttribute** removed) = 0;

 protected:
  ~IXMLDOMElement() = default;
};
VLDR_DECLARE_IID(IXMLDOMElement, 0x2933BF86, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

struct IXMLDOMParseError : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_errorCode(LONG* code) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_reason(BSTR* reason) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_line(LONG* line) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_linepos(LONG* position) = 0;

 protected:
  ~IXMLDOMParseError() = default;
};
VLDR_DECLARE_IID(IXMLDOMParseError, 0x3EFAA426, 0x272F, 0x11D2, 0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82)

struct IXMLDOMDocument : IXMLDOMNode {
  virtual HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** root) = 0;
  virtual HRESULT STDMETHODCALLTYPE createElement(BSTR name, IXMLDOMElement** element) = 0;
  // type NODE_ELEMENT, NODE_ATTRIBUTE (the name xmlns or xmlns:p makes a declaration),
  // NODE_TEXT, NODE_CDATA_SECTION, NODE_COMMENT or NODE_PROCESSING_INSTRUCTION (as VT_I4 or
  // another integer VARIANT); the node is not inserted anywhere.
  virtual HRESULT STDMETHODCALLTYPE createNode(VARIANT type, BSTR name, BSTR namespaceURI,
                                              IXMLDOMNode** node) = 0;
  // source: VT_UNKNOWN or VT_DISPATCH holding an IStream or ISequentialStream, read from its
  // current position to its end.
  virtual HRESULT STDMETHODCALLTYPE load(VARIANT source, VARIANT_BOOL* success) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_parseError(IXMLDOMParseError** error) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_async(VARIANT_BOOL* async) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_async(VARIANT_BOOL async) = 0;
  virtual HRESULT STDMETHODCALLTYPE loadXML(BSTR xml, VARIANT_BOOL* success) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_preserveWhiteSpace(VARIANT_BOOL* preserve) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_preserveWhiteSpace(VARIANT_BOOL preserve) = 0;

 protected:
  ~IXMLDOMDocument() = default;
};
VLDR_DECLARE_IID(IXMLDOMDocument, 0x2933BF81, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

struct IXMLDOMDocument2 : IXMLDOMDocument {
  // "SelectionLanguage" ("XPath") and "SelectionNamespaces" (a list of xmlns:p='uri'); any
  // other name gives E_FAIL.
  virtual HRESULT STDMETHODCALLTYPE setProperty(BSTR name, VARIANT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE getProperty(BSTR name, VARIANT* value) = 0;

 protected:
  ~IXMLDOMDocument2() = default;
};
VLDR_DECLARE_IID(IXMLDOMDocument2, 0x2933BF95, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

// The class identifier lives in the layer's XML library (as class identifiers come from the
// system's import libraries): code that names it loads the library, which registers the class.
extern "C" PLATAPI const CLSID CLSID_DOMDocument60;

namespace plat {
// Registers the DOM's classes in the COM class table. Runs when the layer's XML library loads;
// callable again (a second registration changes nothing).
PLATAPI void RegisterXmlClasses();
}  // namespace plat
