// Elements and their attributes: the element and attribute objects, and the attribute rules of
// the DOM, where namespace declarations are attributes too (see win/msxml.h).
#include "dom_node.h"

namespace plat::xml {
namespace {

// The namespace a prefix has at an element; for an element outside the document, the one it
// has at the document's root (where the system's documents declare their namespaces).
xmlNsPtr ResolvePrefix(Tree& tree, xmlNodePtr element, const std::string& prefix) {
  // An unprefixed lookup never comes here, because SetAttributeText asks only for a non-empty
  // prefix. The element's own scope is tried first and wins over the root's.
  if (xmlNsPtr ns = xmlSearchNs(tree.doc, element, X(prefix))) return ns;
  // The result of this fallback is a declaration of another element, so it is not in scope at the
  // detached one; SetAttributeText makes a pooled namespace from it before use.
  if (!IsInDocument(element)) {
    if (xmlNodePtr root = xmlDocGetRootElement(tree.doc)) return xmlSearchNs(tree.doc, root, X(prefix));
  }
  return nullptr;
}

// A prefix a declaration may bind: an NCName other than xml and xmlns, or "" (the default).
bool IsDeclarablePrefix(const std::string& prefix) {
  if (prefix.empty()) return true;
  // The libxml2 validators return 0 for a valid name, so the comparison with 0 means "is valid".
  return prefix != "xml" && prefix != "xmlns" && xmlValidateNCName(X(prefix), 0) == 0;
}

// Attributes match by local name and namespace URI; the prefix does not count. With a and b bound
// to one URI, a:x and b:x are the same attribute, while x without a namespace matches neither.
bool SameName(xmlAttrPtr a, xmlAttrPtr b) {
  if (!xmlStrEqual(a->name, b->name)) return false;
  if (!a->ns || !b->ns) return !a->ns && !b->ns;
  return xmlStrEqual(a->ns->href, b->ns->href);
}

// The name-based methods go through FindAttribute, so a declaration such as xmlns:p is read, set
// and removed like an ordinary attribute.
class ElementObject final : public Counted<NodeObject<IXMLDOMElement>> {
 public:
  ElementObject(std::shared_ptr<Tree> t, NodeRef r) : Counted(std::move(t), r) {}

  HRESULT STDMETHODCALLTYPE get_tagName(BSTR* out) override { return get_nodeName(out); }

  HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, VARIANT* out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      VariantInit(out);
      NodeRef found;
      // A missing attribute is not an error: the caller gets VT_NULL and S_FALSE, which differs
      // from an empty value.
      if (!FindAttribute(ref.node, FromBstr(name), &found)) {
        out->vt = VT_NULL;
        return S_FALSE;
      }
      // A declaration has no attribute node behind it, so found.node is null here and the value
      // must come from the namespace's URI.
      return found.IsDeclaration() ? ToBstrVariant(S(found.ns->href), out)
                                   : ToBstrVariant(AttributeValue(reinterpret_cast<xmlAttrPtr>(found.node)), out);
    });
  }

  HRESULT STDMETHODCALLTYPE setAttribute(BSTR name, VARIANT value) override {
    return Guarded([&]() -> HRESULT {
      std::string text;
      if (!name || !VariantText(value, &text)) return E_INVALIDARG;
      return SetAttributeText(*tree, ref.node, FromBstr(name), text);
    });
  }

  HRESULT STDMETHODCALLTYPE removeAttribute(BSTR name) override {
    return Guarded([&]() -> HRESULT {
      NodeRef found;
      if (!FindAttribute(ref.node, FromBstr(name), &found)) return S_FALSE;
      RemoveAttributeRef(*tree, found);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE getAttributeNode(BSTR name, IXMLDOMAttribute** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      NodeRef found;
      if (!FindAttribute(ref.node, FromBstr(name), &found)) return S_FALSE;
      *out = static_cast<IXMLDOMAttribute*>(WrapNode(tree, found));
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** replaced) override {
    return Guarded([&]() -> HRESULT {
      if (replaced) *replaced = nullptr;
      NodeCore* a = CoreOf(attribute);
      // Nodes are accepted only from the same Tree. A load gives the document a new Tree, so
      // attributes created before it no longer fit elements reached after it.
      if (!a || a->tree != tree) return E_INVALIDARG;
      NodeRef old;
      // AttachAttribute may redirect the ref inside the passed object, which is why it gets the
      // NodeCore itself and not a copy of its ref.
      HRESULT hr = AttachAttribute(*tree, ref.node, *a, &old);
      if (SUCCEEDED(hr) && replaced && (old.node || old.ns))
        *replaced = static_cast<IXMLDOMAttribute*>(WrapNode(tree, old));
      return hr;
    });
  }

  HRESULT STDMETHODCALLTYPE removeAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** removed) override {
    return Guarded([&]() -> HRESULT {
      if (removed) *removed = nullptr;
      NodeCore* a = CoreOf(attribute);
      if (!a || a->tree != tree) return E_INVALIDARG;
      bool attached = false;
      // A declaration has no parent pointer to test, so membership is decided by looking for the
      // ref among all the element's items, which works for both kinds.
      for (const NodeRef& item : AttributeItems(ref.node)) attached = attached || item == a->ref;
      if (!attached) return E_INVALIDARG;
      RemoveAttributeRef(*tree, a->ref);
      // The caller gets back the same object it passed in, with one more reference; its ref still
      // names the removed item.
      if (removed) {
        *removed = attribute;
        attribute->AddRef();
      }
      return S_OK;
    });
  }
};

class AttributeObject final : public Counted<NodeObject<IXMLDOMAttribute>> {
 public:
  AttributeObject(std::shared_ptr<Tree> t, NodeRef r) : Counted(std::move(t), r) {}
  HRESULT STDMETHODCALLTYPE get_name(BSTR* out) override { return get_nodeName(out); }
  HRESULT STDMETHODCALLTYPE get_value(VARIANT* out) override { return get_nodeValue(out); }
  HRESULT STDMETHODCALLTYPE put_value(VARIANT value) override { return put_nodeValue(value); }
};

}  // namespace

IXMLDOMNode* MakeElementObject(const std::shared_ptr<Tree>& tree, const NodeRef& ref) {
  return MakeObject<ElementObject>(tree, ref);
}

IXMLDOMNode* MakeAttributeObject(const std::shared_ptr<Tree>& tree, const NodeRef& ref) {
  return MakeObject<AttributeObject>(tree, ref);
}

// Declarations come first, then attributes, each in document order. The attribute map's indexes
// follow from this: with xmlns:p and id on an element, index 0 is xmlns:p and index 1 is id.
std::vector<NodeRef> AttributeItems(xmlNodePtr element) {
  std::vector<NodeRef> items;
  // A ref to a declaration carries no node; it needs the owner element as well, since an xmlNs
  // does not point back to the element that declares it.
  for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) items.push_back(NodeRef{nullptr, element, ns});
  for (xmlAttrPtr a = element->properties; a; a = a->next)
    items.push_back(NodeRef{reinterpret_cast<xmlNodePtr>(a), nullptr, nullptr});
  return items;
}

// Compares the name as written, prefix included, and not the namespace URI as SameName does. On a
// miss *found is left as it was.
bool FindAttribute(xmlNodePtr element, const std::string& name, NodeRef* found) {
  for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
    if (DeclarationName(ns) == name) {
      *found = NodeRef{nullptr, element, ns};
      return true;
    }
  }
  for (xmlAttrPtr a = element->properties; a; a = a->next) {
    if (QualifiedName(a) == name) {
      *found = NodeRef{reinterpret_cast<xmlNodePtr>(a), nullptr, nullptr};
      return true;
    }
  }
  return false;
}

HRESULT SetAttributeText(Tree& tree, xmlNodePtr element, const std::string& name, const std::string& text) {
  if (name.empty()) return E_INVALIDARG;
  // Declaration names must be taken out first: they become xmlNs entries and not attribute nodes,
  // and the code after this block relies on found.node being set.
  if (IsDeclarationName(name)) {
    // 6 is the length of "xmlns:". "xmlns:p" has 7 characters and gives "p"; "xmlns" has 5 and
    // gives the empty prefix of the default declaration.
    std::string prefix = name.size() > 6 ? name.substr(6) : std::string();
    if (!IsDeclarablePrefix(prefix)) return E_INVALIDARG;
    return tree.Declare(element, prefix, text) ? S_OK : E_OUTOFMEMORY;
  }
  // A bare "xmlns:" is not a declaration name and is refused here, as nothing follows the colon.
  if (xmlValidateQName(X(name), 0) != 0) return E_INVALIDARG;
  NodeRef found;
  if (FindAttribute(element, name, &found)) {
    tree.SetText(found.node, text);
    return S_OK;
  }
  std::string prefix, local;
  SplitQName(name, &prefix, &local);
  xmlNsPtr ns = nullptr;
  // An attribute without a prefix stays in no namespace, even where a default namespace is
  // declared; that is the rule of XML Namespaces.
  if (!prefix.empty()) {
    ns = ResolvePrefix(tree, element, prefix);
    if (!ns) return E_INVALIDARG;
    // True only when the prefix was found at the document's root. The attribute then gets a
    // namespace of the same prefix and URI from the tree's pool, so that it does not point into
    // the root's declarations.
    if (!IsInDocument(element) && !xmlSearchNs(tree.doc, element, X(prefix)))
      ns = tree.PoolNs(prefix, S(ns->href));
  }
  // Created without a value; the text is set through the tree, the same way as for an existing
  // attribute.
  xmlAttrPtr attr = xmlNewNsProp(element, ns, X(local), nullptr);
  if (!attr) return E_OUTOFMEMORY;
  tree.SetText(reinterpret_cast<xmlNodePtr>(attr), text);
  return S_OK;
}

void RemoveAttributeRef(Tree& tree, const NodeRef& ref) {
  if (ref.IsDeclaration())
    tree.RemoveDeclaration(ref.owner, ref.ns);
  else
    tree.Unlink(ref.node);
}

HRESULT AttachAttribute(Tree& tree, xmlNodePtr element, NodeCore& attribute, NodeRef* replaced) {
  *replaced = NodeRef{};
  // A reference on purpose: the assignments to r below make the caller's node object show the new
  // declaration.
  NodeRef& r = attribute.ref;
  if (r.IsDeclaration()) {
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
      if (ns == r.ns) return S_OK;  // already this element's
    // A ref that its owner no longer lists is a declaration removed earlier. It may be attached
    // again, and is then declared anew from its prefix and URI.
    for (const NodeRef& item : AttributeItems(r.owner))
      if (item == r) return E_INVALIDARG;  // declared on another element
    xmlNsPtr ns = tree.Declare(element, S(r.ns->prefix), S(r.ns->href));
    if (!ns) return E_OUTOFMEMORY;
    r = NodeRef{nullptr, element, ns};
    return S_OK;
  }
  if (!r.node || r.node->type != XML_ATTRIBUTE_NODE) return E_INVALIDARG;
  auto* attr = reinterpret_cast<xmlAttrPtr>(r.node);
  // Attaching an attribute to the element that already has it succeeds and replaces nothing.
  if (attr->parent == element) return S_OK;
  if (attr->parent) return E_INVALIDARG;  // in use by another element
  std::string name = S(attr->name);
  // Such a node comes from createNode, which keeps the whole name, for example "xmlns:p", in the
  // node and sets no namespace. Its text becomes the URI.
  if (!attr->ns && IsDeclarationName(name)) {
    // A declaration made as an attribute node: it becomes the element's declaration, and the
    // node object shows that declaration from now on.
    std::string prefix = name.size() > 6 ? name.substr(6) : std::string();
    if (!IsDeclarablePrefix(prefix)) return E_INVALIDARG;
    xmlNsPtr ns = tree.Declare(element, prefix, AttributeValue(attr));
    if (!ns) return E_OUTOFMEMORY;
    r = NodeRef{nullptr, element, ns};
    return S_OK;
  }
  // The old attribute is unlinked before the new one is appended, so the element never holds two
  // of the same name. It is handed back through replaced.
  for (xmlAttrPtr a = element->properties; a; a = a->next) {
    if (SameName(a, attr)) {
      *replaced = NodeRef{reinterpret_cast<xmlNodePtr>(a), nullptr, nullptr};
      tree.Unlink(reinterpret_cast<xmlNodePtr>(a));
      break;
    }
  }
  tree.AppendAttribute(element, attr);
  return S_OK;
}

}  // namespace plat::xml
