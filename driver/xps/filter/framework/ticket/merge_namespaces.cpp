// Namespace reconciliation of the merge: the delta's prefixes are made to agree with the base's,
// so that names compared as text (the name attributes, QName values and types) match.
//
// A declaration list holds the root's xmlns:p declarations in attribute order (the default
// namespace is never listed). Renames move a delta prefix to the base's prefix of the same
// namespace, or to a fresh prefix ns0000, ns0001 ... when the base uses the delta's prefix for
// another namespace. A prefix is renamed only where a qualified name begins with it: at the start
// of a value or after white space in a list of names.
#include "ticket/merge_document.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"

#include <win/text.h>

#include <string>
#include <vector>

namespace xpsfw::merge {
namespace {

struct Declaration {
  std::u16string name, uri;
};
using DeclarationList = std::vector<Declaration>;

struct Rename {
  std::u16string from, to, uri;
};

const std::u16string kXmlns = u"xmlns:";

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Replaces `from` by `to` where a qualified name begins with it; false when nothing changed.
bool RenameQNames(std::u16string* text, const std::u16string& from, const std::u16string& to) {
  bool changed = false;
  for (size_t i = 0; i < text->size(); ++i) {
    if ((i == 0 || IsSpace((*text)[i - 1])) && text->compare(i, from.size(), from) == 0) {
      text->replace(i, from.size(), to);
      i += to.size() - 1;
      changed = true;
    }
  }
  return changed;
}

HRESULT Collect(IXMLDOMElement* root, DeclarationList* list) {
  list->clear();
  win::ComPtr<IXMLDOMNamedNodeMap> attributes;
  HRESULT hr = root->get_attributes(attributes.Put());
  if (FAILED(hr) || !attributes) return FAILED(hr) ? hr : E_FAIL;
  attributes->reset();
  win::ComPtr<IXMLDOMNode> item;
  while (attributes->nextNode(item.Put()) == S_OK && item) {
    ComBstr name, value;
    if (FAILED(hr = item->get_nodeName(name.Put())) || FAILED(hr = item->get_text(value.Put()))) return hr;
    std::u16string n = name.Text();
    if (n.rfind(kXmlns, 0) == 0) list->push_back({n, value.Text()});
  }
  return S_OK;
}

const Declaration* ByUri(const DeclarationList& list, const std::u16string& uri) {
  for (const Declaration& d : list)
    if (d.uri == uri) return &d;
  return nullptr;
}

const Declaration* ByName(const DeclarationList& list, const std::u16string& name) {
  for (const Declaration& d : list)
    if (d.name == name) return &d;
  return nullptr;
}

std::vector<Rename> ComputeRenames(const DeclarationList& base, DeclarationList& delta) {
  std::vector<Rename> renames;
  for (Declaration& d : delta) {
    if (d.uri == kFrameworkUri) continue;  // element names are rebuilt with the base's prefix
    if (const Declaration* m = ByUri(base, d.uri)) {
      if (m->name != d.name) renames.push_back({d.name, m->name, d.uri});
    } else if (ByName(base, d.name)) {
      for (unsigned k = 0; k <= 0xFFFE; ++k) {
        std::u16string fresh = win::FormatString(u"xmlns:ns%.4X", k);
        if (ByName(base, fresh) || ByName(delta, fresh)) continue;
        renames.push_back({d.name, fresh, d.uri});
        d.name = fresh;
        break;
      }
    }
  }
  return renames;
}

HRESULT SetText(IXMLDOMElement* e, const std::u16string& name, const std::u16string& value) {
  ComBstr n = ticket::Arg(name.c_str()), v = ticket::Arg(value.c_str());
  return e->setAttribute(n.Get(), ticket::BstrVariant(v.Get()));
}

HRESULT AttributeText(IXMLDOMElement* e, const char16_t* name, std::u16string* value, bool* present) {
  ComBstr n = ticket::Arg(name);
  ticket::OwnedVariant v;
  HRESULT hr = e->getAttribute(n.Get(), v.Put());
  if (FAILED(hr)) return hr;
  *present = v.Get().vt == VT_BSTR;
  *value = *present && v.Get().bstrVal ? v.Get().bstrVal : u"";
  return S_OK;
}

// The attribute names of an element whose local name is `local`.
HRESULT NamesWithLocal(IXMLDOMElement* e, const char16_t* local, std::vector<std::u16string>* names) {
  names->clear();
  win::ComPtr<IXMLDOMNamedNodeMap> attributes;
  HRESULT hr = e->get_attributes(attributes.Put());
  if (FAILED(hr) || !attributes) return hr;
  attributes->reset();
  win::ComPtr<IXMLDOMNode> item;
  while (attributes->nextNode(item.Put()) == S_OK && item) {
    ComBstr base, name;
    if (FAILED(hr = item->get_baseName(base.Put())) || FAILED(hr = item->get_nodeName(name.Put()))) return hr;
    if (base.Equals(local) && FindWide(name.Get(), u"xmlns", 0) != 0) names->push_back(name.Text());
  }
  return S_OK;
}

HRESULT RenameValueType(IXMLDOMElement* value, const std::u16string& from, const std::u16string& to) {
  std::vector<std::u16string> names;
  HRESULT hr = NamesWithLocal(value, u"type", &names);
  if (FAILED(hr)) return hr;
  for (std::u16string name : names) {
    std::u16string type;
    bool present = false;
    if (FAILED(hr = AttributeText(value, name.c_str(), &type, &present)) || !present) return hr;
    if (type.find(u"QName") != std::u16string::npos) {
      ComBstr text;
      if (FAILED(hr = value->get_text(text.Put()))) return hr;
      std::u16string t = text.Text();
      if (RenameQNames(&t, from, to)) {
        ComBstr arg = ticket::Arg(t.c_str());
        if (FAILED(hr = value->put_text(arg.Get()))) return hr;
      }
    }
    if (RenameQNames(&type, from, to) && FAILED(hr = SetText(value, name, type))) return hr;
    std::u16string renamed = name;
    if (RenameQNames(&renamed, from, to)) {
      ComBstr old = ticket::Arg(name.c_str());
      if (FAILED(hr = value->removeAttribute(old.Get()))) return hr;
      if (FAILED(hr = SetText(value, renamed, type))) return hr;
    }
  }
  return S_OK;
}

HRESULT RenameBelow(IXMLDOMNode* parent, const std::u16string& from, const std::u16string& to) {
  win::ComPtr<IXMLDOMNodeList> children;
  HRESULT hr = parent->get_childNodes(children.Put());
  if (FAILED(hr)) return hr;
  children->reset();
  win::ComPtr<IXMLDOMNode> child;
  while (children->nextNode(child.Put()) == S_OK && child) {
    int kind = KindOf(child.Get());
    if (kind == kOther) continue;
    if (FAILED(hr = RenameBelow(child.Get(), from, to))) return hr;
    win::ComPtr<IXMLDOMElement> e;
    if (FAILED(hr = child.As(&e))) return hr;
    if (kind == kValue && FAILED(hr = RenameValueType(e.Get(), from, to))) return hr;
    std::u16string name;
    bool present = false;
    if (FAILED(hr = AttributeText(e.Get(), u"name", &name, &present))) return hr;
    if (present && RenameQNames(&name, from, to) && FAILED(hr = SetText(e.Get(), u"name", name))) return hr;
  }
  return S_OK;
}

HRESULT Apply(IXMLDOMElement* root, const std::vector<Rename>& renames) {
  for (const Rename& r : renames) {
    ComBstr old = ticket::Arg(r.from.c_str());
    HRESULT hr = root->removeAttribute(old.Get());
    if (FAILED(hr) || FAILED(hr = SetText(root, r.to, r.uri))) return hr;
    std::u16string from = r.from.substr(kXmlns.size()) + u":", to = r.to.substr(kXmlns.size()) + u":";
    if (FAILED(hr = RenameBelow(root, from, to))) return hr;
  }
  return S_OK;
}

// Keeps zqdm and zq free for the private namespaces in a document that lacks them.
HRESULT ReservePrivatePrefixes(IXMLDOMElement* root, DeclarationList* list) {
  DeclarationList reserved;
  std::u16string privateUri = PrivateNamespaceUri(), makerUri = MakerNamespaceUri();
  if (!ByUri(*list, privateUri)) reserved.push_back({u"xmlns:zqdm", privateUri});
  if (!ByUri(*list, makerUri)) reserved.push_back({u"xmlns:zq", makerUri});
  if (reserved.empty()) return S_OK;
  HRESULT hr = Apply(root, ComputeRenames(reserved, *list));
  return FAILED(hr) ? hr : Collect(root, list);
}

}  // namespace

HRESULT ReconcileNamespaces(MergeDocument& base, IXMLDOMElement* baseRoot, MergeDocument& delta,
                            IXMLDOMElement* deltaRoot) {
  return ticket::Guard([&]() -> HRESULT {
    DeclarationList b, d;
    HRESULT hr = Collect(baseRoot, &b);
    if (FAILED(hr) || FAILED(hr = Collect(deltaRoot, &d))) return hr;
    if (FAILED(hr = ReservePrivatePrefixes(baseRoot, &b))) return hr;
    if (FAILED(hr = ReservePrivatePrefixes(deltaRoot, &d))) return hr;
    std::vector<Rename> renames = ComputeRenames(b, d);
    if (FAILED(hr = Apply(deltaRoot, renames))) return hr;
    for (const Rename& r : renames) {
      if (ByName(b, r.to)) continue;
      if (FAILED(hr = SetText(baseRoot, r.to, r.uri))) return hr;
      b.push_back({r.to, r.uri});
    }
    return S_OK;
  });
}

}  // namespace xpsfw::merge
