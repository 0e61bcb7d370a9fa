// The merge engine's view of a ticket: element kinds, the element paths by which delta elements
// are found in the base, and the PrintTicket root. MergeTarget is the base during the element
// merge; ScopeFilter removes what an enclosing scope owns.
#pragma once

#include "ticket/print_schema_document.h"

namespace xpsfw::merge {

enum ElementKind : int {
  kOther = 0,
  kFeature = 1,
  kParameterInit = 2,
  kProperty = 3,
  kOption = 4,
  kValue = 5,
  kScoredProperty = 6,
  kParameterRef = 7,
};

// Internal results; positive, so they pass as success, and never returned by MergePrintTicket.
inline constexpr HRESULT kElementFound = 0x60000001;
inline constexpr HRESULT kElementMissing = 0x60000002;

// The kind of a node from its local name; kOther for any other element and for other nodes.
int KindOf(IXMLDOMNode* node);
const char16_t* KindName(int kind);

class MergeDocument : public PrintSchemaDocument {
 public:
  explicit MergeDocument(IXMLDOMDocument2* dom) : PrintSchemaDocument(u"PrintTicket", dom) {}

  // path + the step of an element of the kind whose name attribute holds `name` (empty: none).
  HRESULT JoinStep(const char16_t* path, int kind, const char16_t* name, ComBstr* joined) const;
  // The unnamed step of a kind (the first child of that kind).
  HRESULT JoinUnnamedStep(const char16_t* path, int kind, ComBstr* joined) const;
  // The PrintTicket root: the first child of the document whose name holds ":PrintTicket" after
  // its first character; E_FAIL for none, or for a root in a conventional private prefix.
  HRESULT FindRoot(IXMLDOMElement** root) const;
  // "/" + the root's node name.
  HRESULT RootPath(IXMLDOMElement* root, ComBstr* path) const;
  const char16_t* XsiPrefix() const { return xsiPrefix_.Text(); }
};

class MergeTarget : public MergeDocument {
 public:
  using MergeDocument::MergeDocument;
};

class ScopeFilter : public MergeDocument {
 public:
  ScopeFilter(IXMLDOMDocument2* dom, int scope) : MergeDocument(dom), scope_(scope) {}
  HRESULT Run();

 private:
  bool Removes(const char16_t* name) const;
  HRESULT FilterChildren(IXMLDOMNode* element, const char16_t* path);

  int scope_;
  const char16_t* job_ = u":Job";
  const char16_t* document_ = u":Document";
};

// Makes the delta's prefixes agree with the base's (see merge_namespaces.cpp).
HRESULT ReconcileNamespaces(MergeDocument& base, IXMLDOMElement* baseRoot, MergeDocument& delta,
                            IXMLDOMElement* deltaRoot);
// Merges the children of the delta root into the base.
HRESULT MergeElements(MergeTarget& base, IXMLDOMElement* baseRoot, IXMLDOMElement* deltaRoot);

}  // namespace xpsfw::merge
