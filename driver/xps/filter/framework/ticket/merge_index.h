// The merge's index of one ticket document: the children of each element, and among them the
// Print Schema elements by kind and by kind and name, built for an element when it is first
// reached and kept up to date through the index's own edits. An element path of child steps from
// the root (what an XPath such as /psf:PrintTicket/psf:Feature[@name="a"]/psf:Option selects)
// is then found without a search over the siblings, so that a merge and its scope filter take
// time in proportion to the features, not to their square.
#pragma once

#include "ticket/merge_document.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xpsfw::merge {

class ElementIndex {
 public:
  struct Node;
  // Elements of one kind (or kind and name) under one parent, in document order. Removed ones
  // are skipped, and dropped once they are half of the list.
  struct Matches {
    std::vector<Node*> nodes;
    size_t removed = 0;
  };
  // One node of the document as the index knows it.
  struct Node {
    win::ComPtr<IXMLDOMNode> dom;
    Node* parent = nullptr;
    size_t slot = 0;  // place among the parent's children
    int kind = kOther;
    bool named = false;  // has a name attribute, held in name
    std::u16string name;
    bool removed = false;
    bool built = false;
    std::vector<Node*> children;  // every child the DOM lists, in order; removed ones stay
    std::vector<int> alive;       // Fenwick tree over children: 1 for each one not removed
    size_t aliveCount = 0;
    std::map<int, Matches> byKind;
    std::map<std::pair<int, std::u16string>, Matches> byName;
  };

  explicit ElementIndex(MergeDocument& document) : document_(document) {}

  // The PrintTicket root (FindRoot's). S_OK when the document's root path selects it, so that
  // paths start from it; kElementMissing when that path selects nothing, or the selection's
  // failure: then every path gives that answer, as a selection by such a path would.
  HRESULT Root(Node** root);
  // The first element in document order that the path selects from the root: S_OK with it,
  // kElementMissing when there is none, or the failure of a DOM call.
  HRESULT Select(const ElementPath& path, Node** found);
  // The index-th child the DOM lists now (S_FALSE past the end), as a live child list gives it.
  HRESULT ChildAt(Node* parent, size_t index, Node** child);
  // Removes the node from the document and the index.
  HRESULT Remove(Node* node);
  // Appends a new element under parent in the document and the index.
  HRESULT Append(Node* parent, IXMLDOMNode* child);

 private:
  HRESULT Build(Node* node);
  HRESULT Classify(Node* node);
  Node* Make(IXMLDOMNode* dom, Node* parent);
  void AddChild(Node* parent, Node* child);

  MergeDocument& document_;
  std::vector<std::unique_ptr<Node>> nodes_;
  Node* root_ = nullptr;
  HRESULT rootResult_ = S_FALSE;  // S_FALSE: not looked for yet
  HRESULT rootSelection_ = S_OK;
};

}  // namespace xpsfw::merge
