// The element merge: each element of the delta is looked for in the base along its path (kind
// and name attribute, step by step from the root). What the base lacks is imported under the
// nearest element the base has; a delta Option or ParameterRef replaces the base's first one of
// its parent; a changed Value replaces the base's Value; everything the delta does not mention
// stays as the base has it.
#include "ticket/merge_document.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"

namespace xpsfw::merge {
namespace {

class ElementMerge {
 public:
  explicit ElementMerge(MergeTarget& base) : base_(base) {}

  // Merges each child of a delta element; stops at the first failure or missing child.
  HRESULT MergeChildren(IXMLDOMNode* element, const char16_t* path) {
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
  HRESULT Select(const char16_t* path, win::ComPtr<IXMLDOMNode>* node) {
    // A selection that fails is not a found element: it ends the merge.
    HRESULT hr = base_.SelectNode(path, node->Put());
    return FAILED(hr) ? hr : (*node ? kElementFound : kElementMissing);
  }

  HRESULT MergeElement(IXMLDOMNode* e, const char16_t* parentPath) {
    int kind = KindOf(e);
    if (kind == kOther) return S_OK;
    ComBstr name;
    if (kind != kValue) {
      HRESULT hr = base_.GetAttributeText(e, u"name", &name);
      if (FAILED(hr)) return hr;
    }
    ComBstr path;
    HRESULT r = base_.JoinStep(parentPath, kind, name.Get(), &path);
    if (FAILED(r)) return r;
    if (FAILED(r = MergeChildren(e, path.Text()))) return r;
    VARIANT_BOOL hasChildren = VARIANT_FALSE;
    e->hasChildNodes(&hasChildren);
    if (hasChildren == VARIANT_FALSE || kind == kValue) {
      win::ComPtr<IXMLDOMNode> found;
      HRESULT s = Select(path.Text(), &found);
      if (FAILED(s)) return s;
      if (s == kElementMissing) {
        r = kElementMissing;
      } else if (kind == kValue) {
        bool same = false;
        if (FAILED(s = SameValue(found.Get(), e, &same))) return s;
        if (!same) return ReplaceWith(found.Get(), e);
      }
    }
    if (r != kElementMissing) return r;
    win::ComPtr<IXMLDOMNode> parent;
    HRESULT s = Select(parentPath, &parent);
    if (FAILED(s) || s == kElementMissing) return FAILED(s) ? s : r;
    if (kind != kOption && kind != kParameterRef) return Import(e, parent.Get());
    // The delta's choice replaces the base's: its first Option, or its first ParameterRef. A
    // ParameterRef also replaces a Value that gives the same scored property its value directly,
    // so the reference is not appended beside the old value and lost behind it.
    ComBstr first;
    if (FAILED(s = base_.JoinUnnamedStep(parentPath, kind, &first))) return s;
    win::ComPtr<IXMLDOMNode> old;
    if (FAILED(s = Select(first.Text(), &old))) return s;
    if (s == kElementMissing && kind == kParameterRef) {
      if (FAILED(s = base_.JoinUnnamedStep(parentPath, kValue, &first))) return s;
      if (FAILED(s = Select(first.Text(), &old))) return s;
    }
    if (s == kElementMissing) return r;
    return ReplaceWith(old.Get(), e);
  }

  // Removes a base element and imports the delta element under its parent.
  HRESULT ReplaceWith(IXMLDOMNode* old, IXMLDOMNode* e) {
    win::ComPtr<IXMLDOMNode> parent, removed;
    HRESULT hr = old->get_parentNode(parent.Put());
    if (FAILED(hr) || !parent) return FAILED(hr) ? hr : E_FAIL;
    if (FAILED(hr = parent->removeChild(old, removed.Put()))) return hr;
    return Import(e, parent.Get());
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
  HRESULT Import(IXMLDOMNode* source, IXMLDOMNode* target) {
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
    while (children->nextNode(child.Put()) == S_OK && child)
      if (FAILED(hr = Import(child.Get(), copy.Get()))) return hr;
    win::ComPtr<IXMLDOMNode> appended;
    return target->appendChild(copy.Get(), appended.Put());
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
};

}  // namespace

HRESULT MergeElements(MergeTarget& base, IXMLDOMElement* baseRoot, IXMLDOMElement* deltaRoot) {
  return ticket::Guard([&]() -> HRESULT {
    ComBstr path;
    HRESULT hr = base.RootPath(baseRoot, &path);
    if (FAILED(hr)) return hr;
    hr = ElementMerge(base).MergeChildren(deltaRoot, path.Text());
    return FAILED(hr) ? hr : S_OK;
  });
}

}  // namespace xpsfw::merge
