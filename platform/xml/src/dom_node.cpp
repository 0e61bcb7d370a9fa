// The node operations behind IXMLDOMNode (see dom_node.h), and the plain node object that shows
// text, CDATA, comment and processing-instruction nodes (and the document node reached by
// selection).
#include "dom_node.h"

#include "xml_select.h"
#include "xml_write.h"

namespace plat::xml {

// The element and attribute classes are private to their own source file; WrapNode creates them
// through these two functions.
IXMLDOMNode* MakeElementObject(const std::shared_ptr<Tree>& tree, const NodeRef& ref);
IXMLDOMNode* MakeAttributeObject(const std::shared_ptr<Tree>& tree, const NodeRef& ref);

namespace {

class PlainNode final : public Counted<NodeObject<IXMLDOMNode>> {
 public:
  PlainNode(std::shared_ptr<Tree> t, NodeRef r) : Counted(std::move(t), r) {}
};

// The URI that XML Namespaces binds to the xmlns prefix; reported as the namespace of
// declarations.
const char kXmlnsUri[] = "http://www.w3.org/2000/xmlns/";

// An attribute has two forms: a declaration ref, whose node is null, or an attribute node. The
// declaration test comes first so that the null node is never read.
bool IsAttributeRef(const NodeRef& r) {
  return r.IsDeclaration() || (r.node && r.node->type == XML_ATTRIBUTE_NODE);
}

// libxml2 keeps an attribute's value as child nodes; leaving attributes out here keeps those inner
// nodes from showing up as DOM children.
bool HoldsChildren(const NodeRef& r) {
  return !r.IsDeclaration() && r.node &&
         (r.node->type == XML_ELEMENT_NODE || r.node->type == XML_DOCUMENT_NODE);
}

// Has to accept the same kinds as the filter of the node lists, or first child and next sibling
// would disagree with the child list.
bool Shown(xmlNodePtr n) {
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return true;
    default:
      return false;
  }
}

// The value text of an attribute, declaration or character node.
std::string ValueText(const NodeRef& r) {
  if (r.IsDeclaration()) return S(r.ns->href);
  if (r.node->type == XML_ATTRIBUTE_NODE) return AttributeValue(reinterpret_cast<xmlAttrPtr>(r.node));
  // Callers rule out elements and documents with HoldsChildren first; an xmlDoc has no content
  // field at this place.
  return S(r.node->content);
}

// For a declaration the prefix stays and only the URI changes. Declare may answer with another
// xmlNs, so the object's ref is moved to it.
HRESULT SetValueText(NodeCore& c, const std::string& text) {
  if (c.ref.IsDeclaration()) {
    xmlNsPtr ns = c.tree->Declare(c.ref.owner, S(c.ref.ns->prefix), text);
    if (!ns) return E_OUTOFMEMORY;
    c.ref.ns = ns;
    return S_OK;
  }
  c.tree->SetText(c.ref.node, text);
  return S_OK;
}

// Local part and prefix of a node's name, as the DOM shows them.
void NameParts(const NodeRef& r, std::string* prefix, std::string* local) {
  prefix->clear();
  local->clear();
  // xmlns:p gives the prefix "xmlns" and the local part "p"; the default declaration gives no
  // prefix and the local part "xmlns".
  if (r.IsDeclaration()) {
    if (r.ns->prefix) {
      *prefix = "xmlns";
      *local = S(r.ns->prefix);
    } else {
      *local = "xmlns";
    }
    return;
  }
  xmlNodePtr n = r.node;
  // An attribute node that is still to become a declaration holds its full name in one piece, so
  // it is split here to give the same parts as an attached one.
  if (n->type == XML_ATTRIBUTE_NODE && !n->ns && IsDeclarationName(S(n->name))) {
    SplitQName(S(n->name), prefix, local);
    if (prefix->empty()) *local = "xmlns";
    return;
  }
  // Text, CDATA, comment and document nodes fall through with both parts empty.
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) {
    *local = S(n->name);
    if (n->ns && n->ns->prefix) *prefix = S(n->ns->prefix);
  } else if (n->type == XML_PI_NODE) {
    *local = S(n->name);
  }
}

}  // namespace

// Makes a new object on each call, so two objects may stand for one node; compare their refs and
// not their pointers. Kinds the DOM does not show give null.
IXMLDOMNode* WrapNode(const std::shared_ptr<Tree>& tree, const NodeRef& ref) {
  // Must be tested before ref.node, which is null for a declaration.
  if (ref.IsDeclaration()) return MakeAttributeObject(tree, ref);
  if (!ref.node) return nullptr;
  switch (ref.node->type) {
    case XML_ELEMENT_NODE: return MakeElementObject(tree, ref);
    case XML_ATTRIBUTE_NODE: return MakeAttributeObject(tree, ref);
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_DOCUMENT_NODE:
      return MakeObject<PlainNode>(tree, ref);
    default:
      return nullptr;
  }
}

HRESULT OutNode(const std::shared_ptr<Tree>& tree, const NodeRef& ref, IXMLDOMNode** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An empty ref, such as a missing parent or sibling, is a normal answer: null and S_FALSE.
  if (!ref.node && !ref.ns) return S_FALSE;
  *out = WrapNode(tree, ref);
  return *out ? S_OK : S_FALSE;
}

bool IsDeclarationName(const std::string& name) {
  // "xmlns" and "xmlns:p" qualify; "xmlns:" with nothing after it and "xmlnsfoo" do not.
  return name == "xmlns" || (name.rfind("xmlns:", 0) == 0 && name.size() > 6);
}

namespace node {

HRESULT Name(const NodeCore& c, BSTR* out) {
  if (!out) return E_POINTER;
  const NodeRef& r = c.ref;
  if (r.IsDeclaration()) return ToBstr(DeclarationName(r.ns), out);
  switch (r.node->type) {
    case XML_ELEMENT_NODE: return ToBstr(QualifiedName(r.node), out);
    case XML_ATTRIBUTE_NODE: return ToBstr(QualifiedName(reinterpret_cast<xmlAttrPtr>(r.node)), out);
    case XML_TEXT_NODE: return ToBstr("#text", out);
    case XML_CDATA_SECTION_NODE: return ToBstr("#cdata-section", out);
    case XML_COMMENT_NODE: return ToBstr("#comment", out);
    case XML_PI_NODE: return ToBstr(S(r.node->name), out);
    case XML_DOCUMENT_NODE: return ToBstr("#document", out);
    default: return ToBstr("", out);
  }
}

HRESULT Type(const NodeCore& c, DOMNodeType* out) {
  if (!out) return E_POINTER;
  if (c.ref.IsDeclaration()) {
    *out = NODE_ATTRIBUTE;
    return S_OK;
  }
  switch (c.ref.node->type) {
    case XML_ELEMENT_NODE: *out = NODE_ELEMENT; break;
    case XML_ATTRIBUTE_NODE: *out = NODE_ATTRIBUTE; break;
    case XML_TEXT_NODE: *out = NODE_TEXT; break;
    case XML_CDATA_SECTION_NODE: *out = NODE_CDATA_SECTION; break;
    case XML_COMMENT_NODE: *out = NODE_COMMENT; break;
    case XML_PI_NODE: *out = NODE_PROCESSING_INSTRUCTION; break;
    case XML_DOCUMENT_NODE: *out = NODE_DOCUMENT; break;
    default: *out = NODE_INVALID; break;
  }
  return S_OK;
}

HRESULT Value(const NodeCore& c, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  // Elements and documents have no value of their own in the DOM; their content is read through
  // Text.
  if (HoldsChildren(c.ref)) {
    out->vt = VT_NULL;
    return S_FALSE;
  }
  return ToBstrVariant(ValueText(c.ref), out);
}

HRESULT PutValue(NodeCore& c, const VARIANT& value) {
  // Unlike PutText, this refuses elements, so assigning a value never replaces an element's
  // children.
  if (HoldsChildren(c.ref)) return E_FAIL;
  std::string text;
  if (!VariantText(value, &text)) return E_INVALIDARG;
  return SetValueText(c, text);
}

HRESULT Parent(const NodeCore& c, IXMLDOMNode** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // In libxml2 an attribute's parent is its element, but the DOM gives attributes no parent, so
  // they are answered before that link is read.
  if (IsAttributeRef(c.ref)) return S_FALSE;
  return OutNode(c.tree, NodeRef{c.ref.node->parent, nullptr, nullptr}, out);
}

HRESULT Children(const NodeCore& c, IXMLDOMNodeList** out) {
  if (!out) return E_POINTER;
  *out = HoldsChildren(c.ref) ? MakeChildList(c.tree, c.ref.node) : MakeFixedList(c.tree, {});
  return S_OK;
}

HRESULT Relative(const NodeCore& c, int which, IXMLDOMNode** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (IsAttributeRef(c.ref)) return S_FALSE;
  xmlNodePtr n = c.ref.node;
  xmlNodePtr r = nullptr;
  // which selects 0 for the first child, 1 for the last child, 2 for the previous sibling and
  // anything else for the next. Each case steps over nodes that Shown leaves out.
  switch (which) {
    case 0: r = HoldsChildren(c.ref) ? n->children : nullptr; while (r && !Shown(r)) r = r->next; break;
    case 1: r = HoldsChildren(c.ref) ? n->last : nullptr; while (r && !Shown(r)) r = r->prev; break;
    case 2: r = n->prev; while (r && !Shown(r)) r = r->prev; break;
    default: r = n->next; while (r && !Shown(r)) r = r->next; break;
  }
  return OutNode(c.tree, NodeRef{r, nullptr, nullptr}, out);
}

HRESULT Attributes(const NodeCore& c, IXMLDOMNamedNodeMap** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (c.ref.IsDeclaration() || c.ref.node->type != XML_ELEMENT_NODE) return S_FALSE;
  *out = MakeAttributeMap(c.tree, c.ref.node);
  return S_OK;
}

HRESULT RemoveChild(NodeCore& c, IXMLDOMNode* child, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  NodeCore* k = CoreOf(child);
  if (!k) return E_INVALIDARG;
  // The attribute test must stand before the parent test, because a declaration's node is null.
  // Only a direct child can be removed.
  if (k->tree != c.tree || IsAttributeRef(k->ref) || !HoldsChildren(c.ref) ||
      k->ref.node->parent != c.ref.node)
    return E_INVALIDARG;
  c.tree->Unlink(k->ref.node);
  if (out) {
    *out = child;
    child->AddRef();
  }
  return S_OK;
}

HRESULT AppendChild(NodeCore& c, IXMLDOMNode* child, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  NodeCore* k = CoreOf(child);
  if (!k) return E_INVALIDARG;
  if (k->tree != c.tree || IsAttributeRef(k->ref) || !HoldsChildren(c.ref)) return E_INVALIDARG;
  xmlNodePtr n = k->ref.node;
  // Putting a node below itself or one of its descendants would close a loop in the tree, and
  // every later walk over it would never end.
  if (n->type == XML_DOCUMENT_NODE || IsAncestorOrSelf(n, c.ref.node)) return E_INVALIDARG;
  if (c.ref.node->type == XML_DOCUMENT_NODE) {
    // A document holds one element and no text.
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) return E_INVALIDARG;
    xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(c.ref.node));
    // The present root passes, so appending it again is allowed; only a second, different element
    // is refused.
    if (n->type == XML_ELEMENT_NODE && root && root != n) return E_INVALIDARG;
  }
  c.tree->AppendChild(c.ref.node, n);
  if (out) {
    *out = child;
    child->AddRef();
  }
  return S_OK;
}

HRESULT HasChildren(const NodeCore& c, VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  bool has = false;
  if (HoldsChildren(c.ref))
    for (xmlNodePtr k = c.ref.node->children; k && !has; k = k->next) has = Shown(k);
  *out = has ? VARIANT_TRUE : VARIANT_FALSE;
  // The answer is given twice, in *out and as S_OK or S_FALSE, so S_FALSE here means "no children"
  // and not a failure.
  return has ? S_OK : S_FALSE;
}

// Only the collected text of elements and documents is trimmed, and only when whitespace is not
// preserved; the value of an attribute, text or comment node is returned as it is.
static std::string TextOf(const NodeCore& c) {
  if (!HoldsChildren(c.ref)) return ValueText(c.ref);
  std::string text = TextContent(c.ref.node);
  return c.tree->preserveWhiteSpace ? text : TrimXmlSpace(text);
}

HRESULT Text(const NodeCore& c, BSTR* out) { return ToBstr(TextOf(c), out); }

HRESULT PutText(NodeCore& c, const OLECHAR* text) {
  // Elements are allowed here, other than in PutValue, but text in place of a document's content
  // would leave it without a root.
  if (!c.ref.IsDeclaration() && c.ref.node->type == XML_DOCUMENT_NODE) return E_FAIL;
  return SetValueText(c, FromBstr(text));
}

// There is no typing by schema: the value is always a string, the same one that Text returns.
HRESULT TypedValue(const NodeCore& c, VARIANT* out) { return ToBstrVariant(TextOf(c), out); }

HRESULT Xml(const NodeCore& c, BSTR* out) {
  // No node exists that Write could take, so the declaration is put together by hand, for example
  // xmlns:p="u".
  if (c.ref.IsDeclaration()) return ToBstr(DeclarationName(c.ref.ns) + "=\"" + S(c.ref.ns->href) + "\"", out);
  return ToBstr(Write(c.ref.node), out);
}

static bool Evaluate(const NodeCore& c, const OLECHAR* query, std::vector<xmlNodePtr>* nodes) {
  // A query needs a node to start from, which a declaration does not have; callers turn this into
  // E_FAIL.
  if (c.ref.IsDeclaration()) return false;
  return Select(c.tree->doc, c.ref.node, FromBstr(query), c.tree->selectionNamespaces, nodes);
}

HRESULT SelectNodes(const NodeCore& c, const OLECHAR* query, IXMLDOMNodeList** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::vector<xmlNodePtr> nodes;
  // A missing or invalid query is E_FAIL; a valid one that matches nothing succeeds with an empty
  // list.
  if (!query || !Evaluate(c, query, &nodes)) return E_FAIL;
  *out = MakeFixedList(c.tree, std::move(nodes));
  return S_OK;
}

HRESULT SelectSingle(const NodeCore& c, const OLECHAR* query, IXMLDOMNode** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::vector<xmlNodePtr> nodes;
  if (!query || !Evaluate(c, query, &nodes)) return E_FAIL;
  // Takes the first result that has an object form and passes over the others; if none is left the
  // answer is S_FALSE with null.
  for (xmlNodePtr n : nodes) {
    if (IXMLDOMNode* w = WrapNode(c.tree, n)) {
      *out = w;
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT NamespaceUri(const NodeCore& c, BSTR* out) {
  const NodeRef& r = c.ref;
  if (r.IsDeclaration()) return ToBstr(kXmlnsUri, out);
  // A declaration not yet attached has no namespace set, so without this test it would report an
  // empty URI until it was attached.
  if (r.node->type == XML_ATTRIBUTE_NODE && !r.node->ns && IsDeclarationName(S(r.node->name)))
    return ToBstr(kXmlnsUri, out);
  // The type is checked before ns is read, because an xmlDoc has no such field.
  if ((r.node->type == XML_ELEMENT_NODE || r.node->type == XML_ATTRIBUTE_NODE) && r.node->ns)
    return ToBstr(S(r.node->ns->href), out);
  return ToBstr("", out);
}

HRESULT Prefix(const NodeCore& c, BSTR* out) {
  std::string prefix, local;
  NameParts(c.ref, &prefix, &local);
  return ToBstr(prefix, out);
}

HRESULT BaseName(const NodeCore& c, BSTR* out) {
  std::string prefix, local;
  NameParts(c.ref, &prefix, &local);
  return ToBstr(local, out);
}

}  // namespace node
}  // namespace plat::xml
