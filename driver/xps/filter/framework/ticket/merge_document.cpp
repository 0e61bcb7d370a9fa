// Element kinds, element paths and the PrintTicket root of the merge engine.
#include "ticket/merge_document.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"
#include "ticket/xpath_builder.h"

namespace xpsfw::merge {
namespace {

const char16_t* const kKindNames[] = {nullptr,  u"Feature", u"ParameterInit",  u"Property",
                                      u"Option", u"Value",   u"ScoredProperty", u"ParameterRef"};

// The step formats of the named kinds (%s: framework prefix, then the name) and of the unnamed
// ones (null where a name is needed).
struct StepFormat {
  const char16_t* named;
  const char16_t* unnamed;
};
const StepFormat kSteps[] = {
    {nullptr, nullptr},
    {u"//%sFeature[@name = \"%s\"]", nullptr},
    {u"//%sParameterInit[@name = \"%s\"]", nullptr},
    {u"//%sProperty[@name = \"%s\"]", nullptr},
    {u"//%sOption[@name=\"%s\"]", u"//%sOption"},
    {nullptr, u"//%sValue"},
    {u"//%sScoredProperty[@name=\"%s\"]", nullptr},
    {u"//%sParameterRef[@name=\"%s\"]", u"//%sParameterRef"},
};

HRESULT Join(const char16_t* path, const WideStringBuffer& step, ComBstr* joined) {
  const char16_t* text = step.Text();
  // A step joined to a path loses its first "/", so that it selects a child.
  if (path && *path) {
    HRESULT hr = joined->Assign(path);
    return FAILED(hr) ? hr : joined->AppendText(text + 1);
  }
  return joined->Assign(text);
}

}  // namespace

int KindOf(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  if (!node || FAILED(node->get_nodeType(&type)) || type != NODE_ELEMENT) return kOther;
  ComBstr name;
  if (FAILED(node->get_baseName(name.Put()))) return kOther;
  for (int k = kFeature; k <= kParameterRef; ++k)
    if (name.Equals(kKindNames[k])) return k;
  return kOther;
}

const char16_t* KindName(int kind) { return kind > 0 && kind <= kParameterRef ? kKindNames[kind] : u""; }

HRESULT MergeDocument::JoinStep(const char16_t* path, int kind, const char16_t* name, ComBstr* joined) const {
  if (kind <= kOther || kind > kParameterRef) return E_INVALIDARG;
  return ticket::Guard([&]() -> HRESULT {
    const char16_t* n = name ? name : u"";
    int colon = FindWide(n, u":", 0);
    bool named = *(colon < 0 ? n : n + colon + 1) != 0;
    const StepFormat& f = kSteps[kind];
    WideStringBuffer step;
    if (named && f.named) {
      // Names come from the delta ticket: only a qualified name may stand in the literal.
      if (!IsQName(n)) return E_INVALIDARG;
      step.Format(f.named, frameworkPrefix_.Text(), n);
    } else if (f.unnamed) {
      step.Format(f.unnamed, frameworkPrefix_.Text());
    } else {
      return E_INVALIDARG;
    }
    return Join(path, step, joined);
  });
}

HRESULT MergeDocument::JoinUnnamedStep(const char16_t* path, int kind, ComBstr* joined) const {
  if (kind <= kOther || kind > kParameterRef || !kSteps[kind].unnamed) return E_INVALIDARG;
  return ticket::Guard([&]() -> HRESULT {
    WideStringBuffer step;
    step.Format(kSteps[kind].unnamed, frameworkPrefix_.Text());
    return Join(path, step, joined);
  });
}

HRESULT MergeDocument::FindRoot(IXMLDOMElement** root) const {
  if (!root) return E_POINTER;
  *root = nullptr;
  return ticket::Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMNode> document;
    HRESULT hr = SelectNode(u"/", document.Put());
    if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
    win::ComPtr<IXMLDOMNodeList> children;
    if (FAILED(hr = document->get_childNodes(children.Put()))) return hr;
    win::ComPtr<IXMLDOMNode> child;
    children->reset();
    while (children->nextNode(child.Put()) == S_OK && child) {
      ComBstr name;
      if (FAILED(hr = child->get_nodeName(name.Put()))) return hr;
      if (FindWide(name.Get(), u"zq:PrintTicket", 0) >= 0 || FindWide(name.Get(), u"zqdm:PrintTicket", 0) >= 0)
        return E_FAIL;
      if (FindWide(name.Get(), u":PrintTicket", 1) > 0)
        return child->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(root));
    }
    return E_FAIL;
  });
}

HRESULT MergeDocument::RootPath(IXMLDOMElement* root, ComBstr* path) const {
  ComBstr name;
  HRESULT hr = root->get_nodeName(name.Put());
  if (FAILED(hr)) return hr;
  if (FAILED(hr = path->Assign(u"/"))) return hr;
  return path->AppendBstr(name.Get());
}

}  // namespace xpsfw::merge
