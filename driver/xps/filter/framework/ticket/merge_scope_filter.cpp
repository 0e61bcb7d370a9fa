// The scope filter of the merge: a page-scope result keeps no Print Schema element whose name,
// after its prefix, begins with Job or Document, at any depth; a document-scope result none that
// begins with Job; a job-scope result is left as it is.
#include "ticket/merge_document.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"

#include <algorithm>

namespace xpsfw::merge {

bool ScopeFilter::Removes(const char16_t* name) const {
  if (FindWide(name, job_, 1) > 0) return true;
  return scope_ == kScopePage && FindWide(name, document_, 1) > 0;
}

HRESULT ScopeFilter::Run() {
  if (scope_ != kScopePage && scope_ != kScopeDocument) return S_OK;
  return ticket::Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMElement> root;
    HRESULT hr = FindRoot(root.Put());
    if (FAILED(hr)) return hr;
    ComBstr path;
    if (FAILED(hr = RootPath(root.Get(), &path))) return hr;
    return FilterChildren(root.Get(), path.Text());
  });
}

HRESULT ScopeFilter::FilterChildren(IXMLDOMNode* element, const char16_t* path) {
  win::ComPtr<IXMLDOMNodeList> children;
  HRESULT hr = element->get_childNodes(children.Put());
  if (FAILED(hr)) return hr;
  for (LONG i = 0;;) {
    win::ComPtr<IXMLDOMNode> child;
    if (children->get_item(i, child.Put()) != S_OK || !child) return S_OK;
    int kind = KindOf(child.Get());
    LONG removed = 0;
    if (kind != kOther) {
      win::ComPtr<IXMLDOMNamedNodeMap> attributes;
      if (FAILED(hr = child->get_attributes(attributes.Put()))) return hr;
      LONG count = 0;
      if (attributes) attributes->get_length(&count);
      for (LONG a = 0; a < count; ++a) {
        win::ComPtr<IXMLDOMNode> attribute;
        if (attributes->get_item(a, attribute.Put()) != S_OK || !attribute) break;
        ComBstr text;
        if (FAILED(hr = attribute->get_text(text.Put()))) return hr;
        ComBstr childPath;
        // A text that makes no step (an empty or unqualified name) selects nothing.
        if (FAILED(JoinStep(path, kind, text.Get(), &childPath))) continue;
        win::ComPtr<IXMLDOMNode> selected;
        if (FAILED(hr = SelectNode(childPath.Text(), selected.Put()))) return hr;
        if (!selected) continue;
        if (Removes(text.Text())) {
          if (FAILED(hr = RemoveNode(selected.Get()))) return hr;
          ++removed;
        } else if (FAILED(hr = FilterChildren(child.Get(), childPath.Text()))) {
          return hr;
        }
      }
    }
    // The child list is live: step back over what was removed, never before the start.
    i = std::max<LONG>(0, i + 1 - removed);
  }
}

}  // namespace xpsfw::merge
