// The merge's element index (see merge_index.h).
#include "ticket/merge_index.h"

#include "ticket/print_schema_namespaces.h"
#include "ticket/ticket_calls.h"

namespace xpsfw::merge {
namespace {

// Fenwick tree helpers: the counts of the children not removed, by slot.
void FenwickAdd(std::vector<int>& tree, size_t slot, int delta) {
  for (size_t i = slot + 1; i <= tree.size(); i += i & (~i + 1)) tree[i - 1] += delta;
}

// The count of children not removed in slots [0, end).
int FenwickPrefix(const std::vector<int>& tree, size_t end) {
  int sum = 0;
  for (size_t i = end; i > 0; i -= i & (~i + 1)) sum += tree[i - 1];
  return sum;
}

// Appends a slot that counts one.
void FenwickAppend(std::vector<int>& tree) {
  size_t n = tree.size() + 1;  // the new slot's 1-based place
  size_t low = n & (~n + 1);
  tree.push_back(1 + FenwickPrefix(tree, n - 1) - FenwickPrefix(tree, n - low));
}

// The slot of the index-th child not removed (index from 0); tree.size() when there is none.
size_t FenwickFind(const std::vector<int>& tree, size_t index) {
  size_t pos = 0, step = 1;
  while (step * 2 <= tree.size()) step *= 2;
  size_t rest = index + 1;
  for (; step; step /= 2) {
    if (pos + step <= tree.size() && static_cast<size_t>(tree[pos + step - 1]) < rest) {
      pos += step;
      rest -= static_cast<size_t>(tree[pos - 1]);
    }
  }
  return pos;
}

void Drop(ElementIndex::Matches& m) {
  if (++m.removed * 2 <= m.nodes.size()) return;
  std::erase_if(m.nodes, [](const ElementIndex::Node* n) { return n->removed; });
  m.removed = 0;
}

}  // namespace

ElementIndex::Node* ElementIndex::Make(IXMLDOMNode* dom, Node* parent) {
  nodes_.push_back(std::make_unique<Node>());
  Node* n = nodes_.back().get();
  n->dom = dom;
  n->parent = parent;
  return n;
}

// The kind of a Print Schema element: its local name, in the framework namespace, as a step
// under the document's framework prefix selects it.
HRESULT ElementIndex::Classify(Node* node) {
  node->kind = KindOf(node->dom.Get());
  if (node->kind == kOther) return S_OK;
  ComBstr uri;
  HRESULT hr = node->dom->get_namespaceURI(uri.Put());
  if (FAILED(hr)) return hr;
  if (!uri.Equals(kFrameworkUri)) node->kind = kOther;
  return S_OK;
}

void ElementIndex::AddChild(Node* parent, Node* child) {
  child->slot = parent->children.size();
  parent->children.push_back(child);
  FenwickAppend(parent->alive);
  ++parent->aliveCount;
  if (child->kind == kOther) return;
  parent->byKind[child->kind].nodes.push_back(child);
  win::ComPtr<IXMLDOMElement> element;
  if (FAILED(child->dom.As(&element))) return;
  ComBstr key = ticket::Arg(u"name");
  ticket::OwnedVariant name;
  if (FAILED(element->getAttribute(key.Get(), name.Put())) || name.Get().vt != VT_BSTR) return;
  child->named = true;
  child->name = name.Get().bstrVal ? name.Get().bstrVal : u"";
  parent->byName[{child->kind, child->name}].nodes.push_back(child);
}

HRESULT ElementIndex::Build(Node* node) {
  if (node->built) return S_OK;
  win::ComPtr<IXMLDOMNodeList> list;
  HRESULT hr = node->dom->get_childNodes(list.Put());
  if (FAILED(hr)) return hr;
  list->reset();
  for (;;) {
    win::ComPtr<IXMLDOMNode> child;
    if (list->nextNode(child.Put()) != S_OK || !child) break;
    Node* c = Make(child.Get(), node);
    if (FAILED(hr = Classify(c))) return hr;
    AddChild(node, c);
  }
  node->built = true;
  return S_OK;
}

HRESULT ElementIndex::Root(Node** root) {
  if (rootResult_ == S_FALSE) {
    rootResult_ = ticket::Guard([&]() -> HRESULT {
      win::ComPtr<IXMLDOMElement> element;
      HRESULT hr = document_.FindRoot(element.Put());
      if (FAILED(hr)) return hr;
      win::ComPtr<IXMLDOMNode> node;
      if (FAILED(hr = element.As(&node))) return hr;
      root_ = Make(node.Get(), nullptr);
      // Paths start where the document's root path leads, so that a root the framework prefix
      // does not name is missed or refused as a selection by that path would miss or refuse it.
      ComBstr path;
      if (FAILED(hr = document_.RootPath(element.Get(), &path))) return hr;
      win::ComPtr<IXMLDOMNode> selected;
      hr = document_.SelectNode(path.Text(), selected.Put());
      rootSelection_ = FAILED(hr) ? hr : selected ? S_OK : kElementMissing;
      return S_OK;
    });
  }
  *root = root_;
  return FAILED(rootResult_) ? rootResult_ : rootSelection_;
}

HRESULT ElementIndex::Select(const ElementPath& path, Node** found) {
  *found = nullptr;
  Node* root = nullptr;
  HRESULT hr = Root(&root);
  if (FAILED(hr) || hr == kElementMissing) return hr;
  std::vector<Node*> set{root}, next;
  for (const Step& step : path) {
    next.clear();
    for (Node* n : set) {
      if (FAILED(hr = Build(n))) return hr;
      const Matches* matches = nullptr;
      if (step.named) {
        auto it = n->byName.find({step.kind, step.name});
        if (it != n->byName.end()) matches = &it->second;
      } else {
        auto it = n->byKind.find(step.kind);
        if (it != n->byKind.end()) matches = &it->second;
      }
      if (!matches) continue;
      for (Node* m : matches->nodes) {
        if (m->removed) continue;
        next.push_back(m);
        // Of the last step only the first match in document order is wanted.
        if (&step == &path.back()) break;
      }
      if (&step == &path.back() && !next.empty()) break;
    }
    set.swap(next);
    if (set.empty()) return kElementMissing;
  }
  *found = set.front();
  return S_OK;
}

HRESULT ElementIndex::ChildAt(Node* parent, size_t index, Node** child) {
  *child = nullptr;
  HRESULT hr = Build(parent);
  if (FAILED(hr)) return hr;
  if (index >= parent->aliveCount) return S_FALSE;
  *child = parent->children[FenwickFind(parent->alive, index)];
  return S_OK;
}

HRESULT ElementIndex::Remove(Node* node) {
  Node* parent = node->parent;
  if (!parent || node->removed) return E_FAIL;
  HRESULT hr = document_.RemoveNode(node->dom.Get());
  if (FAILED(hr)) return hr;
  node->removed = true;
  FenwickAdd(parent->alive, node->slot, -1);
  --parent->aliveCount;
  if (node->kind != kOther) Drop(parent->byKind[node->kind]);
  if (node->named) Drop(parent->byName[{node->kind, node->name}]);
  return S_OK;
}

HRESULT ElementIndex::Append(Node* parent, IXMLDOMNode* child) {
  win::ComPtr<IXMLDOMNode> appended;
  HRESULT hr = parent->dom->appendChild(child, appended.Put());
  if (FAILED(hr) || !parent->built) return hr;  // an unbuilt parent reads its children later
  Node* c = Make(appended ? appended.Get() : child, parent);
  if (FAILED(hr = Classify(c))) return hr;
  AddChild(parent, c);
  return S_OK;
}

}  // namespace xpsfw::merge
