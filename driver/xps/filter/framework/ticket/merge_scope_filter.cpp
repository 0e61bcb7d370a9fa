// The scope filter of the merge: a page-scope result keeps no Print Schema element whose name,
// after its prefix, begins with Job or Document, at any depth; a document-scope result none that
// begins with Job; a job-scope result is left as it is.
#include "ticket/merge_document.h"
#include "ticket/merge_index.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"

#include <algorithm>

namespace xpsfw::merge {

bool ScopeFilter::Removes(const char16_t* name) const {
  if (FindWide(name, job_, 1) > 0) return true;
  return scope_ == kScopePage && FindWide(name, document_, 1) > 0;
}

namespace {

// One walk over the ticket: each child of a Print Schema kind is looked at by each of its
// attribute texts as a name; the element that name selects along the path is removed when the
// scope removes the name, else the child's own children are walked in turn. The walk goes by
// place in the live child list, stepping back over what was removed.
class ScopeWalk {
 public:
  using Node = ElementIndex::Node;
  ScopeWalk(ScopeFilter& filter) : filter_(filter), index_(filter) {}

  HRESULT Run() {
    Node* root = nullptr;
    HRESULT hr = index_.Root(&root);
    if (!root) return hr;  // no PrintTicket root at all
    // A root its path does not select still has its children walked: their selections fail.
    ElementPath path;
    return FilterChildren(root, path);
  }

 private:
  HRESULT FilterChildren(Node* element, ElementPath& path) {
    HRESULT hr;
    for (size_t i = 0;;) {
      Node* child = nullptr;
      if ((hr = index_.ChildAt(element, i, &child)) != S_OK || !child) return FAILED(hr) ? hr : S_OK;
      size_t removed = 0;
      int kind = KindOf(child->dom.Get());
      if (kind != kOther) {
        win::ComPtr<IXMLDOMNamedNodeMap> attributes;
        if (FAILED(hr = child->dom->get_attributes(attributes.Put()))) return hr;
        std::vector<ComBstr> texts;
        if (attributes) {
          attributes->reset();
          win::ComPtr<IXMLDOMNode> attribute;
          while (attributes->nextNode(attribute.Put()) == S_OK && attribute) {
            ComBstr text;
            if (FAILED(hr = attribute->get_text(text.Put()))) return hr;
            texts.push_back(std::move(text));
          }
        }
        for (const ComBstr& text : texts) {
          Step step;
          // A text that makes no step (an empty or unqualified name) selects nothing.
          if (FAILED(MergeDocument::MakeStep(kind, text.Get(), &step))) continue;
          path.push_back(std::move(step));
          Node* selected = nullptr;
          hr = index_.Select(path, &selected);
          if (SUCCEEDED(hr) && hr != kElementMissing) {
            if (filter_.Removes(text.Text())) {
              hr = index_.Remove(selected);
              ++removed;
            } else {
              hr = FilterChildren(child, path);
            }
          }
          path.pop_back();
          if (FAILED(hr)) return hr;
        }
      }
      // The child list is live: step back over what was removed, never before the start.
      i = i + 1 > removed ? i + 1 - removed : 0;
    }
  }

  ScopeFilter& filter_;
  ElementIndex index_;
};

}  // namespace

HRESULT ScopeFilter::Run() {
  if (scope_ != kScopePage && scope_ != kScopeDocument) return S_OK;
  return ticket::Guard([&]() -> HRESULT { return ScopeWalk(*this).Run(); });
}

}  // namespace xpsfw::merge
