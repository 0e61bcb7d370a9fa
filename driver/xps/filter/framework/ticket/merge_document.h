// The merge engine's view of a ticket: element kinds, the element paths by which delta elements
// are found in the base, and the PrintTicket root. MergeTarget is the base during the element
// merge; ScopeFilter removes what an enclosing scope owns.
#pragma once

#include "ticket/print_schema_document.h"

#include <string>
#include <vector>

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

// One step of an element path from the root: a kind, and the name its name attribute holds
// (unnamed: any element of the kind). A path of such child steps selects what an XPath such as
// /psf:PrintTicket/psf:Feature[@name="a"]/psf:Option selects.
struct Step {
  int kind = kOther;
  bool named = false;
  std::u16string name;
};
using ElementPath = std::vector<Step>;

// Internal results; positive, so they pass as success, and never returned by MergePrintTicket.
inline constexpr HRESULT kElementFound = 0x60000001;
inline constexpr HRESULT kElementMissing = 0x60000002;

// The kind of a node from its local name; kOther for any other element and for other nodes.
int KindOf(IXMLDOMNode* node);
const char16_t* KindName(int kind);

class MergeDocument : public PrintSchemaDocument {
 public:
  explicit MergeDocument(IXMLDOMDocument2* dom) : PrintSchemaDocument(u"PrintTicket", dom) {}

  // The step to an element of the kind whose name attribute holds `name`: named when the name
  // has a part after its prefix, else the kind's unnamed step (any element of the kind);
  // E_INVALIDARG where the kind needs a name, or for a name that is not a qualified name.
  static HRESULT MakeStep(int kind, const char16_t* name, Step* step);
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
  bool Removes(const char16_t* name) const;

 private:
  int scope_;
  const char16_t* job_ = u":Job";
  const char16_t* document_ = u":Document";
};

// Makes the delta's prefixes agree with the base's (see merge_namespaces.cpp).
HRESULT ReconcileNamespaces(MergeDocument& base, IXMLDOMElement* baseRoot, MergeDocument& delta,
                            IXMLDOMElement* deltaRoot);
// Merges the children of the delta root into the base (from the root the base's root path
// selects).
HRESULT MergeElements(MergeTarget& base, IXMLDOMElement* deltaRoot);

}  // namespace xpsfw::merge
