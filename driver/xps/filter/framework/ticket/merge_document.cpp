// Element kinds, element paths and the PrintTicket root of the merge engine.
#include "ticket/merge_document.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"
#include "ticket/xpath_builder.h"

#include <string>

namespace xpsfw::merge {
namespace {

const char16_t* const kKindNames[] = {nullptr,  u"Feature", u"ParameterInit",  u"Property",
                                      u"Option", u"Value",   u"ScoredProperty", u"ParameterRef"};

// Which kinds a step may name, and which have a step without a name.
struct StepForm {
  bool named;
  bool unnamed;
};
const StepForm kSteps[] = {
    {false, false}, {true, false}, {true, false}, {true, false},
    {true, true},   {false, true}, {true, false}, {true, true},
};

// A qualified name, except that the local part may begin with a digit: the system's own option
// names do ("zqdm:2in1"). Steps are matched by the name's value, so nothing else is let through.
bool IsStepName(const char16_t* name) {
  if (IsQName(name)) return true;
  std::u16string text(name);
  const size_t colon = text.find(u':');
  const size_t local = colon == std::u16string::npos ? 0 : colon + 1;
  if (local >= text.size() || text[local] < u'0' || text[local] > u'9') return false;
  text[local] = u'_';
  return IsQName(text.c_str());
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

HRESULT MergeDocument::MakeStep(int kind, const char16_t* name, Step* step) {
  if (kind <= kOther || kind > kParameterRef) return E_INVALIDARG;
  return ticket::Guard([&]() -> HRESULT {
    const char16_t* n = name ? name : u"";
    int colon = FindWide(n, u":", 0);
    bool named = *(colon < 0 ? n : n + colon + 1) != 0;
    const StepForm& f = kSteps[kind];
    step->kind = kind;
    if (named && f.named) {
      // Names come from the delta ticket: only a qualified name makes a step.
      if (!IsStepName(n)) return E_INVALIDARG;
      step->named = true;
      step->name = n;
      return S_OK;
    }
    if (!f.unnamed) return E_INVALIDARG;
    step->named = false;
    step->name.clear();
    return S_OK;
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
