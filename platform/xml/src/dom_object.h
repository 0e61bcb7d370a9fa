// The COM plumbing shared by the DOM's objects: reference counting, the IDispatch members that
// the layer does not offer, BSTR and VARIANT conversions, and the node handle that every node
// object carries.
#pragma once

#include <win/msxml.h>

#include "xml_tree.h"

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace plat::xml {

// Runs a COM method body; memory exhaustion inside becomes E_OUTOFMEMORY.
template <typename F>
HRESULT Guarded(F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// The text of an argument (up to its first NUL; a null BSTR is the empty text) in UTF-8.
std::string FromBstr(const OLECHAR* text);
// A new BSTR holding the UTF-8 text; E_POINTER for a null out, E_OUTOFMEMORY.
HRESULT ToBstr(const std::string& utf8, BSTR* out);
HRESULT ToBstrVariant(const std::string& utf8, VARIANT* out);
// The text of a VARIANT argument: a BSTR, or an integer written in decimal; false otherwise.
bool VariantText(const VARIANT& value, std::string* text);

// Members of IDispatch, which the DOM objects do not offer.
template <typename I>
class NoDispatch : public I {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
};

// Reference count of an object that deletes itself at the last Release.
template <typename Base>
class Counted : public Base {
 public:
  template <typename... A>
  explicit Counted(A&&... args) : Base(std::forward<A>(args)...) {}
  virtual ~Counted() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> refs_{1};
};

// The one place where DOM objects are allocated: a new object holding one reference.
template <typename T, typename... A>
T* MakeObject(A&&... args) {
  return new T(std::forward<A>(args)...);
}

// What a node object stands for: a node of the tree, or a namespace declaration of an element
// shown as an attribute (`owner` declares, or declared, `ns`).
struct NodeRef {
  xmlNodePtr node = nullptr;
  xmlNodePtr owner = nullptr;
  xmlNsPtr ns = nullptr;
  bool IsDeclaration() const { return ns != nullptr; }
  bool operator==(const NodeRef& o) const { return node == o.node && owner == o.owner && ns == o.ns; }
};

// The data behind every node object; reached from an interface pointer with CoreOf.
class NodeCore {
 public:
  std::shared_ptr<Tree> tree;
  NodeRef ref;
};

// The node data of a DOM object made here, or null for any other object.
NodeCore* CoreOf(IUnknown* object);
// The private identifier under which node objects answer with their NodeCore.
VLDR_DEFINE_GUID(kNodeCoreId, 0x5D1E2C7A, 0x3B8F, 0x4E21, 0x9A, 0x6C, 0x0F, 0x4B, 0x2D, 0x91, 0xE3, 0x57);

// A new node object for a node of the tree (an element answers IXMLDOMElement, an attribute or
// declaration IXMLDOMAttribute); null for a node kind the DOM does not show.
IXMLDOMNode* WrapNode(const std::shared_ptr<Tree>& tree, const NodeRef& ref);
inline IXMLDOMNode* WrapNode(const std::shared_ptr<Tree>& tree, xmlNodePtr node) {
  return WrapNode(tree, NodeRef{node, nullptr, nullptr});
}
// Hands a node object out through an out-parameter: S_OK, or S_FALSE and null for no node.
HRESULT OutNode(const std::shared_ptr<Tree>& tree, const NodeRef& ref, IXMLDOMNode** out);

// Namespace declarations and attributes of an element, in the order the attribute map shows them.
std::vector<NodeRef> AttributeItems(xmlNodePtr element);
// The attribute or declaration of the element with this qualified name.
bool FindAttribute(xmlNodePtr element, const std::string& name, NodeRef* found);
// Sets an attribute or declaration from its qualified name and text (see IXMLDOMElement).
HRESULT SetAttributeText(Tree& tree, xmlNodePtr element, const std::string& name,
                         const std::string& text);
// Removes an attribute or declaration of the element.
void RemoveAttributeRef(Tree& tree, const NodeRef& ref);
// Attaches an attribute node to an element; *replaced receives the attribute it replaced.
HRESULT AttachAttribute(Tree& tree, xmlNodePtr element, NodeCore& attribute, NodeRef* replaced);
// True for an attribute whose name is xmlns or xmlns:p (a declaration not yet attached).
bool IsDeclarationName(const std::string& name);

// Lists: the live children of a node, or a fixed set of nodes.
IXMLDOMNodeList* MakeChildList(const std::shared_ptr<Tree>& tree, xmlNodePtr parent);
IXMLDOMNodeList* MakeFixedList(const std::shared_ptr<Tree>& tree, std::vector<xmlNodePtr> nodes);
IXMLDOMNamedNodeMap* MakeAttributeMap(const std::shared_ptr<Tree>& tree, xmlNodePtr element);

}  // namespace plat::xml
