// The node object: IXMLDOMNode over a node of the tree, shared by the element, attribute,
// document and plain (text, comment, processing-instruction) objects. The members forward to the
// node operations below, which work on the node's NodeCore.
#pragma once

#include "dom_object.h"

namespace plat::xml::node {
// The operations are free functions over NodeCore, so one compiled body serves every NodeObject<I>
// instantiation instead of being repeated for each interface. Those that take const NodeCore&
// cannot change the handle itself, but the constness stops there: tree and ref are pointers, so
// the compiler does not stop such a function from altering the document.
HRESULT Name(const NodeCore& c, BSTR* out);
HRESULT Value(const NodeCore& c, VARIANT* out);
HRESULT PutValue(NodeCore& c, const VARIANT& value);
HRESULT Type(const NodeCore& c, DOMNodeType* out);
HRESULT Parent(const NodeCore& c, IXMLDOMNode** out);
HRESULT Children(const NodeCore& c, IXMLDOMNodeList** out);
HRESULT Relative(const NodeCore& c, int which, IXMLDOMNode** out);  // 0 first 1 last 2 prev 3 next
HRESULT Attributes(const NodeCore& c, IXMLDOMNamedNodeMap** out);
HRESULT RemoveChild(NodeCore& c, IXMLDOMNode* child, IXMLDOMNode** out);
HRESULT AppendChild(NodeCore& c, IXMLDOMNode* child, IXMLDOMNode** out);
HRESULT HasChildren(const NodeCore& c, VARIANT_BOOL* out);
HRESULT Text(const NodeCore& c, BSTR* out);
HRESULT PutText(NodeCore& c, const OLECHAR* text);
HRESULT TypedValue(const NodeCore& c, VARIANT* out);
HRESULT Xml(const NodeCore& c, BSTR* out);
HRESULT SelectNodes(const NodeCore& c, const OLECHAR* query, IXMLDOMNodeList** out);
HRESULT SelectSingle(const NodeCore& c, const OLECHAR* query, IXMLDOMNode** out);
HRESULT NamespaceUri(const NodeCore& c, BSTR* out);
HRESULT Prefix(const NodeCore& c, BSTR* out);
HRESULT BaseName(const NodeCore& c, BSTR* out);
}  // namespace plat::xml::node

namespace plat::xml {

// NodeObject joins two bases: the COM interface I, reached through NoDispatch, and the NodeCore
// data. It does not implement AddRef or Release, so it stays abstract until a class such as
// Counted supplies them. Counted forwards its constructor arguments, so the tree and the node
// reference pass through it to here.
template <typename I>
class NodeObject : public NoDispatch<I>, public NodeCore {
 public:
  // The object shares ownership of the Tree, while NodeRef holds plain libxml2 pointers that own
  // nothing. They are assigned in the body because members inherited from NodeCore cannot be named
  // in this class's initializer list.
  NodeObject(std::shared_ptr<Tree> t, NodeRef r) {
    tree = std::move(t);
    ref = r;
  }
  virtual ~NodeObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // The out-parameter is cleared before any identifier is compared, so a refused request leaves
    // null behind, as COM callers expect.
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, kNodeCoreId)) {
      *out = static_cast<NodeCore*>(this);  // no reference: the caller holds the object
      return S_OK;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IXMLDOMNode) || IsEqualIID(iid, win::IidOf<I>())) {
      *out = static_cast<I*>(this);
      // The this-> is required because AddRef comes from a base that depends on the template
      // parameter.
      this->AddRef();
      return S_OK;
    }
    // A derived object is asked last, with *out still null. An override that returns true must
    // have stored a pointer and added its reference, since nothing is added here.
    return QueryMore(iid, out) ? S_OK : E_NOINTERFACE;
  }

  // The forwarding members run inside Guarded because building strings or node objects can throw
  // std::bad_alloc, and a C++ exception must not cross a COM call. Guarded catches only that type,
  // so the node operations must not let others out.
  HRESULT STDMETHODCALLTYPE get_nodeName(BSTR* o) override { return Guarded([&] { return node::Name(*this, o); }); }
  HRESULT STDMETHODCALLTYPE get_nodeValue(VARIANT* o) override { return Guarded([&] { return node::Value(*this, o); }); }
  HRESULT STDMETHODCALLTYPE put_nodeValue(VARIANT v) override { return Guarded([&] { return node::PutValue(*this, v); }); }
  // This call has no Guarded around it, so node::Type must not throw; the same holds for
  // node::HasChildren below.
  HRESULT STDMETHODCALLTYPE get_nodeType(DOMNodeType* o) override { return node::Type(*this, o); }
  HRESULT STDMETHODCALLTYPE get_parentNode(IXMLDOMNode** o) override { return Guarded([&] { return node::Parent(*this, o); }); }
  HRESULT STDMETHODCALLTYPE get_childNodes(IXMLDOMNodeList** o) override { return Guarded([&] { return node::Children(*this, o); }); }
  // The four navigation members share node::Relative and differ only in the number passed. The
  // compiler cannot check it: exchanging 2 and 3, for example, would silently reverse the sibling
  // direction.
  HRESULT STDMETHODCALLTYPE get_firstChild(IXMLDOMNode** o) override { return Guarded([&] { return node::Relative(*this, 0, o); }); }
  HRESULT STDMETHODCALLTYPE get_lastChild(IXMLDOMNode** o) override { return Guarded([&] { return node::Relative(*this, 1, o); }); }
  HRESULT STDMETHODCALLTYPE get_previousSibling(IXMLDOMNode** o) override { return Guarded([&] { return node::Relative(*this, 2, o); }); }
  HRESULT STDMETHODCALLTYPE get_nextSibling(IXMLDOMNode** o) override { return Guarded([&] { return node::Relative(*this, 3, o); }); }
  HRESULT STDMETHODCALLTYPE get_attributes(IXMLDOMNamedNodeMap** o) override { return Guarded([&] { return node::Attributes(*this, o); }); }
  HRESULT STDMETHODCALLTYPE removeChild(IXMLDOMNode* c, IXMLDOMNode** o) override { return Guarded([&] { return node::RemoveChild(*this, c, o); }); }
  HRESULT STDMETHODCALLTYPE appendChild(IXMLDOMNode* c, IXMLDOMNode** o) override { return Guarded([&] { return node::AppendChild(*this, c, o); }); }
  HRESULT STDMETHODCALLTYPE hasChildNodes(VARIANT_BOOL* o) override { return node::HasChildren(*this, o); }
  HRESULT STDMETHODCALLTYPE get_text(BSTR* o) override { return Guarded([&] { return node::Text(*this, o); }); }
  HRESULT STDMETHODCALLTYPE put_text(BSTR t) override { return Guarded([&] { return node::PutText(*this, t); }); }
  HRESULT STDMETHODCALLTYPE get_nodeTypedValue(VARIANT* o) override { return Guarded([&] { return node::TypedValue(*this, o); }); }
  HRESULT STDMETHODCALLTYPE get_xml(BSTR* o) override { return Guarded([&] { return node::Xml(*this, o); }); }
  HRESULT STDMETHODCALLTYPE selectNodes(BSTR q, IXMLDOMNodeList** o) override { return Guarded([&] { return node::SelectNodes(*this, q, o); }); }
  HRESULT STDMETHODCALLTYPE selectSingleNode(BSTR q, IXMLDOMNode** o) override { return Guarded([&] { return node::SelectSingle(*this, q, o); }); }
  HRESULT STDMETHODCALLTYPE get_namespaceURI(BSTR* o) override { return Guarded([&] { return node::NamespaceUri(*this, o); }); }
  HRESULT STDMETHODCALLTYPE get_prefix(BSTR* o) override { return Guarded([&] { return node::Prefix(*this, o); }); }
  HRESULT STDMETHODCALLTYPE get_baseName(BSTR* o) override { return Guarded([&] { return node::BaseName(*this, o); }); }

 protected:
  // Further interfaces of a derived object; sets *out, with a reference, when answered.
  virtual bool QueryMore(REFIID, void**) { return false; }
};

}  // namespace plat::xml
