// Node lists (the live children of a node, or the fixed result of a selection) and the attribute
// map of an element. Each keeps its own cursor for nextNode and reset.
#include "dom_node.h"

#include <vector>

namespace plat::xml {
namespace {

// Other libxml2 nodes, such as a DTD, are left out both when indexing and when counting, so
// get_length and get_item agree.
bool Shown(xmlNodePtr n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_TEXT_NODE ||
         n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE;
}

// The derived class supplies get_item, and the cursor works through it alone, so nextNode follows
// the same order and bounds as access by index.
template <typename I>
class ListBase : public Counted<NoDispatch<I>> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) &&
        !IsEqualIID(iid, win::IidOf<I>()))
      return E_NOINTERFACE;
    *out = static_cast<I*>(this);
    this->AddRef();
    return S_OK;
  }

  // The cursor walks by index, so a live list that shrinks behind it continues where it stood.
  HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** out) override {
    if (!out) return E_POINTER;
    HRESULT hr = this->get_item(cursor_, out);
    // Moves on only when a node was delivered. At the end the cursor stays put, so a child
    // appended later to a live list is returned by the next call.
    if (*out) ++cursor_;
    return hr;
  }

  HRESULT STDMETHODCALLTYPE reset() override {
    cursor_ = 0;
    return S_OK;
  }

 private:
  LONG cursor_ = 0;
};

// One class for two modes: a live list reads parent_ on each call and leaves fixed_ empty; a fixed
// list uses fixed_ and has no parent.
class NodeList final : public ListBase<IXMLDOMNodeList> {
 public:
  NodeList(std::shared_ptr<Tree> tree, xmlNodePtr parent, std::vector<xmlNodePtr> fixed, bool live)
      : tree_(std::move(tree)), parent_(parent), fixed_(std::move(fixed)), live_(live) {}

  HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      xmlNodePtr n = At(index);
      return n ? OutNode(tree_, NodeRef{n, nullptr, nullptr}, out) : S_FALSE;
    });
  }

  HRESULT STDMETHODCALLTYPE get_length(LONG* out) override {
    if (!out) return E_POINTER;
    *out = Count();
    return S_OK;
  }

 private:
  // A live list remembers the last child it handed out, so that a walk by ascending index
  // (nextNode, or get_item in a loop) costs one step per child instead of a walk from the first;
  // any edit of the tree's child links makes it start from the first again.
  xmlNodePtr At(LONG index) const {
    if (index < 0) return nullptr;
    if (!live_) return static_cast<size_t>(index) < fixed_.size() ? fixed_[index] : nullptr;
    xmlNodePtr c = parent_->children;
    LONG at = 0;
    // The remembered node may be touched only while the edit count is unchanged, as it could have
    // been moved or removed since. The walk goes forward only: after index 4, index 5 is one step,
    // while index 2 starts from the first child.
    if (placeNode_ && placeEdits_ == tree_->edits && placeIndex_ <= index) {
      c = placeNode_;
      at = placeIndex_;
    }
    for (; c; c = c->next) {
      // Hidden nodes use up no index. With a DTD, a comment and an element as children, index 1 is
      // the element.
      if (!Shown(c)) continue;
      if (at == index) {
        placeNode_ = c;
        placeIndex_ = at;
        placeEdits_ = tree_->edits;
        return c;
      }
      ++at;
    }
    // An index past the end leaves the remembered place as it was, still good for later calls.
    return nullptr;
  }

  // A live count walks all children each time, so a loop that asks for the length at each step
  // pays for a full walk per step.
  LONG Count() const {
    if (!live_) return static_cast<LONG>(fixed_.size());
    LONG n = 0;
    for (xmlNodePtr c = parent_->children; c; c = c->next) n += Shown(c) ? 1 : 0;
    return n;
  }

  // Sharing the tree keeps the raw node pointers below usable even when the document has loaded
  // something else.
  std::shared_ptr<Tree> tree_;
  xmlNodePtr parent_;
  std::vector<xmlNodePtr> fixed_;
  bool live_;
  // Mutable because At is const; these three are a cache and do not change what the list contains.
  mutable xmlNodePtr placeNode_ = nullptr;
  mutable LONG placeIndex_ = 0;
  mutable uint64_t placeEdits_ = 0;
};

// Caches nothing: each call reads the element again, so changes made through the element or
// another map show at once.
class AttributeMap final : public ListBase<IXMLDOMNamedNodeMap> {
 public:
  AttributeMap(std::shared_ptr<Tree> tree, xmlNodePtr element) : tree_(std::move(tree)), element_(element) {}

  HRESULT STDMETHODCALLTYPE getNamedItem(BSTR name, IXMLDOMNode** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      NodeRef found;
      if (!FindAttribute(element_, FromBstr(name), &found)) return S_FALSE;
      return OutNode(tree_, found, out);
    });
  }

  HRESULT STDMETHODCALLTYPE setNamedItem(IXMLDOMNode* node, IXMLDOMNode** replaced) override {
    return Guarded([&]() -> HRESULT {
      if (replaced) *replaced = nullptr;
      NodeCore* a = CoreOf(node);
      // Like setAttributeNode, takes nodes of the same tree only; AttachAttribute then refuses
      // those that are not attributes.
      if (!a || a->tree != tree_) return E_INVALIDARG;
      NodeRef old;
      HRESULT hr = AttachAttribute(*tree_, element_, *a, &old);
      if (SUCCEEDED(hr) && replaced && (old.node || old.ns)) *replaced = WrapNode(tree_, old);
      return hr;
    });
  }

  HRESULT STDMETHODCALLTYPE removeNamedItem(BSTR name, IXMLDOMNode** removed) override {
    return Guarded([&]() -> HRESULT {
      if (removed) *removed = nullptr;
      NodeRef found;
      if (!FindAttribute(element_, FromBstr(name), &found)) return S_FALSE;
      RemoveAttributeRef(*tree_, found);
      // The ref still names the removed item, so it can be wrapped after the removal.
      if (removed) *removed = WrapNode(tree_, found);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      // Builds the whole list for one item. The order is that of AttributeItems, with declarations
      // before attributes.
      std::vector<NodeRef> items = AttributeItems(element_);
      if (index < 0 || static_cast<size_t>(index) >= items.size()) return S_FALSE;
      return OutNode(tree_, items[index], out);
    });
  }

  HRESULT STDMETHODCALLTYPE get_length(LONG* out) override {
    // Guarded, unlike the node list's length, because collecting the items allocates and may
    // throw.
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = static_cast<LONG>(AttributeItems(element_).size());
      return S_OK;
    });
  }

 private:
  std::shared_ptr<Tree> tree_;
  xmlNodePtr element_;
};

}  // namespace

IXMLDOMNodeList* MakeChildList(const std::shared_ptr<Tree>& tree, xmlNodePtr parent) {
  return MakeObject<NodeList>(tree, parent, std::vector<xmlNodePtr>{}, true);
}

IXMLDOMNodeList* MakeFixedList(const std::shared_ptr<Tree>& tree, std::vector<xmlNodePtr> nodes) {
  // The nodes are chosen already, so no parent is needed; later edits do not change which nodes
  // the list holds.
  return MakeObject<NodeList>(tree, nullptr, std::move(nodes), false);
}

IXMLDOMNamedNodeMap* MakeAttributeMap(const std::shared_ptr<Tree>& tree, xmlNodePtr element) {
  return MakeObject<AttributeMap>(tree, element);
}

}  // namespace plat::xml
