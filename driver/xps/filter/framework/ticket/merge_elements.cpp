// The element merge: each element of the delta is looked for in the base along its path (kind
// and name attribute, step by step from the root, through the base's element index). What the base lacks is imported under the
// nearest element the base has; a delta Option or ParameterRef replaces the base's first one of
// its parent; a changed Value replaces the base's Value; everything the delta does not mention
// stays as the base has it.
#include "ticket/merge_document.h"
#include "ticket/merge_index.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"

namespace xpsfw::merge {
namespace {

class ElementMerge {
 public:
  using Node = ElementIndex::Node;
  explicit ElementMerge(MergeTarget& base) : base_(base), index_(base) {}

  // Merges each child of a delta element; stops at the first failure or missing child.
  HRESULT MergeChildren(IXMLDOMNode* element, ElementPath& path) {
    win::ComPtr<IXMLDOMNodeList> children;
    HRESULT hr = element->get_childNodes(children.Put());
    if (FAILED(hr)) return hr;
    children->reset();
    win::ComPtr<IXMLDOMNode> child;
    while (children->nextNode(child.Put()) == S_OK && child) {
      HRESULT r = MergeElement(child.Get(), path);
      if (FAILED(r) || r == kElementMissing) return r;
    }
    return S_OK;
  }

 private:
  // The path's element in the base, found or missing; a selection that fails ends the merge.
  HRESULT Select(const ElementPath& path, Node** node) { return index_.Select(path, node); }

  // Merges one delta element whose parent the path names; the path is restored on return.
  HRESULT MergeElement(IXMLDOMNode* e, ElementPath& parentPath) {
    int kind = KindOf(e);
    if (kind == kOther) return S_OK;
    ComBstr name;
    if (kind != kValue) {
      HRESULT hr = base_.GetAttributeText(e, u"name", &name);
      if (FAILED(hr)) return hr;
    }
    Step step;
    HRESULT r = MergeDocument::MakeStep(kind, name.Get(), &step);
    if (FAILED(r)) return r;
    ElementPath path = parentPath;
    path.push_back(std::move(step));
    if (FAILED(r = MergeChildren(e, path))) return r;
    VARIANT_BOOL hasChildren = VARIANT_FALSE;
    e->hasChildNodes(&hasChildren);
    if (hasChildren == VARIANT_FALSE || kind == kValue) {
      Node* found = nullptr;
      HRESULT s = Select(path, &found);
      if (FAILED(s)) return s;
      if (s == kElementMissing) {
        r = kElementMissing;
      } else if (kind == kValue) {
        bool same = false;
        if (FAILED(s = SameValue(found->dom.Get(), e, &same))) return s;
        if (!same) return ReplaceWith(found, e);
      }
    }
    if (r != kElementMissing) return r;
    Node* parent = nullptr;
    HRESULT s = Select(parentPath, &parent);
    if (FAILED(s) || s == kElementMissing) return FAILED(s) ? s : r;
    if (kind != kOption && kind != kParameterRef) return Import(e, parent);
    // The delta's choice replaces the base's: its first Option, or its first ParameterRef. A
    // ParameterRef also replaces a Value that gives the same scored property its value directly,
    // so the reference is not appended beside the old value and lost behind it.
    ElementPath first = parentPath;
    first.push_back(Step{kind, false, {}});
    Node* old = nullptr;
    if (FAILED(s = Select(first, &old))) return s;
    if (s == kElementMissing && kind == kParameterRef) {
      first.back() = Step{kValue, false, {}};
      if (FAILED(s = Select(first, &old))) return s;
    }
    if (s == kElementMissing) return r;
    return ReplaceWith(old, e);
  }

  // Removes a base element and imports the delta element under its parent.
  HRESULT ReplaceWith(Node* old, IXMLDOMNode* e) {
    Node* parent = old->parent;
    if (!parent) return E_FAIL;
    HRESULT hr = index_.Remove(old);
    if (FAILED(hr)) return hr;
    return Import(e, parent);
  }

  // Same text, and the same type attribute (under the base's xsi prefix; two missing are equal).
  HRESULT SameValue(IXMLDOMNode* a, IXMLDOMNode* b, bool* same) {
    ComBstr ta, tb;
    HRESULT hr = a->get_text(ta.Put());
    if (FAILED(hr) || FAILED(hr = b->get_text(tb.Put()))) return hr;
    win::ComPtr<IXMLDOMElement> ea, eb;
    if (FAILED(hr = win::ComPtr<IXMLDOMNode>(a).As(&ea)) || FAILED(hr = win::ComPtr<IXMLDOMNode>(b).As(&eb))) return hr;
    WideStringBuffer typeName(base_.XsiPrefix());
    typeName.Append(u"type");
    ComBstr key = ticket::Arg(typeName.Text());
    ticket::OwnedVariant va, vb;
    if (FAILED(hr = ea->getAttribute(key.Get(), va.Put())) || FAILED(hr = eb->getAttribute(key.Get(), vb.Put())))
      return hr;
    bool sameType = va.Get().vt == vb.Get().vt &&
                    (va.Get().vt != VT_BSTR || ComBstr(va.Get().bstrVal).Equals(vb.Get().bstrVal));
    *same = sameType && ComBstr(ta.Text()).Equals(tb.Text());
    return S_OK;
  }

  // A copy of a delta element of a known kind, made in the base and appended under target.
  HRESULT Import(IXMLDOMNode* source, Node* target) {
    win::ComPtr<IXMLDOMElement> copy;
    HRESULT hr = Copy(source, copy.Put());
    if (FAILED(hr) || !copy) return hr;
    return index_.Append(target, copy.Get());
  }

  // A copy of a delta element of a known kind and of its children of known kinds, made in the
  // base and not yet in its tree; none for an element of another kind.
  HRESULT Copy(IXMLDOMNode* source, IXMLDOMElement** out) {
    *out = nullptr;
    int kind = KindOf(source);
    if (kind == kOther) return S_OK;
    WideStringBuffer qname(base_.Prefix(kNamespaceFramework));
    qname.Append(KindName(kind));
    win::ComPtr<IXMLDOMElement> copy;
    HRESULT hr = base_.CreateElement(qname.Text(), kFrameworkUri, copy.Put());
    if (FAILED(hr) || FAILED(hr = CopyAttributes(source, copy.Get()))) return hr;
    if (kind == kValue) {
      ComBstr text;
      if (FAILED(hr = source->get_text(text.Put()))) return hr;
      if (text.Length() > 0 && FAILED(hr = copy->put_text(text.Get()))) return hr;
    }
    win::ComPtr<IXMLDOMNodeList> children;
    if (FAILED(hr = source->get_childNodes(children.Put()))) return hr;
    children->reset();
    win::ComPtr<IXMLDOMNode> child;
    while (children->nextNode(child.Put()) == S_OK && child) {
      win::ComPtr<IXMLDOMElement> part;
      if (FAILED(hr = Copy(child.Get(), part.Put()))) return hr;
      win::ComPtr<IXMLDOMNode> appended;
      if (part && FAILED(hr = copy->appendChild(part.Get(), appended.Put()))) return hr;
    }
    *out = copy.Detach();
    return S_OK;
  }

  // Every attribute by its qualified name and value; one in a namespace keeps that namespace, so
  // the written ticket declares it even where the base does not.
  HRESULT CopyAttributes(IXMLDOMNode* source, IXMLDOMElement* copy) {
    win::ComPtr<IXMLDOMNamedNodeMap> attributes;
    HRESULT hr = source->get_attributes(attributes.Put());
    if (FAILED(hr) || !attributes) return hr;
    attributes->reset();
    win::ComPtr<IXMLDOMNode> item;
    while (attributes->nextNode(item.Put()) == S_OK && item) {
      ComBstr name, value, uri;
      if (FAILED(hr = item->get_nodeName(name.Put())) || FAILED(hr = item->get_text(value.Put())) ||
          FAILED(hr = item->get_namespaceURI(uri.Put())))
        return hr;
      bool declaration = FindWide(name.Get(), u"xmlns", 0) == 0 &&
                         (name.Length() == 5 || name.Text()[5] == u':');
      if (uri.Length() > 0 && !declaration) {
        hr = base_.SetAttribute(copy, name.Text(), uri.Text(), value.Text());
      } else {
        hr = copy->setAttribute(name.Get(), ticket::BstrVariant(value.Get()));
      }
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  MergeTarget& base_;
  ElementIndex index_;
};

}  // namespace

HRESULT MergeElements(MergeTarget& base, IXMLDOMElement* deltaRoot) {
  return ticket::Guard([&]() -> HRESULT {
    ElementPath path;
    HRESULT hr = ElementMerge(base).MergeChildren(deltaRoot, path);
    return FAILED(hr) ? hr : S_OK;
  });
}

}  // namespace xpsfw::merge
