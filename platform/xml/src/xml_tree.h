// Ownership of one parsed or built XML tree over libxml2, and the few tree edits the DOM needs.
//
// The DOM hands out node objects that must stay valid while anyone holds them, also after the
// node was removed from its parent. So nothing here ever frees a node before the whole tree goes:
// unlinked subtrees (removed children, removed attributes, nodes created and not yet inserted) are
// kept in `detached`, and namespace declarations that were removed from an element (or that only
// created nodes use) are kept in `spareNs`, so that the nodes that still name them never point
// at freed memory. Everything is freed together when the last holder of the tree lets go.
//
// libxml2's own convenience edits free nodes behind the caller's back (xmlAddChild merges text
// nodes, xmlNodeSetContent and xmlRemoveProp free children), so the DOM links and unlinks through
// the helpers below only.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plat::xml {

struct Tree {
  xmlDocPtr doc = nullptr;
  std::unordered_set<xmlNodePtr> detached;
  std::vector<xmlNsPtr> spareNs;
  // Settings of the document that owns the tree, handed on to the next tree it loads.
  bool preserveWhiteSpace = false;
  std::vector<std::pair<std::string, std::string>> selectionNamespaces;  // prefix, URI
  // Counts the edits of child links (Unlink, AppendChild), so that a live child list knows when
  // the place it remembered may no longer stand.
  uint64_t edits = 0;

  Tree();
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // Takes a node that is not linked anywhere into the detached set.
  void Detach(xmlNodePtr node);
  // Removes a node (element, text, comment, attribute) from its parent and keeps it detached.
  void Unlink(xmlNodePtr node);
  // Appends a detached node as the last child of parent (text nodes are never merged).
  void AppendChild(xmlNodePtr parent, xmlNodePtr child);
  // Appends a detached attribute as the last attribute of element.
  void AppendAttribute(xmlNodePtr element, xmlAttrPtr attr);
  // A namespace structure for (prefix, uri) that lives as long as the tree and is declared on
  // no element: for nodes created with a namespace.
  xmlNsPtr PoolNs(const std::string& prefix, const std::string& uri);
  // Removes a declaration from the element's own list and keeps it for the nodes that use it.
  void RemoveDeclaration(xmlNodePtr element, xmlNsPtr ns);
  // Adds a declaration at the end of the element's own list (an existing declaration of the same
  // prefix is removed first).
  xmlNsPtr Declare(xmlNodePtr element, const std::string& prefix, const std::string& uri);
  // Replaces the children of a node by one text node holding exactly `text` (no entity is
  // interpreted); the old children stay detached.
  void SetText(xmlNodePtr node, const std::string& text);
};

// True when the node is the tree's node or below it (not a detached subtree's).
bool IsInDocument(xmlNodePtr node);
// True when `ancestor` is node itself or one of its ancestors.
bool IsAncestorOrSelf(xmlNodePtr ancestor, xmlNodePtr node);

// Qualified name of an element or attribute ("p:local" or "local").
std::string QualifiedName(xmlNodePtr node);
std::string QualifiedName(xmlAttrPtr attr);
// Namespace declaration attribute name of a declaration ("xmlns:p" or "xmlns").
std::string DeclarationName(xmlNsPtr ns);
// Splits "p:local" into its prefix ("" when none) and local part.
void SplitQName(const std::string& qname, std::string* prefix, std::string* local);
// The text of an attribute's value.
std::string AttributeValue(xmlAttrPtr attr);
// Concatenated text of the node and its descendants (text and CDATA).
std::string TextContent(xmlNodePtr node);
// XML white space: space, tab, CR, LF.
bool IsXmlSpace(const std::string& s);
std::string TrimXmlSpace(const std::string& s);

inline const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
inline std::string S(const xmlChar* s) { return s ? std::string(C(s)) : std::string(); }

}  // namespace plat::xml
