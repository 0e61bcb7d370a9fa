// Ownership of an XML tree and the DOM's tree edits (see xml_tree.h).
#include "xml_tree.h"

#include <algorithm>

namespace plat::xml {

Tree::Tree() {}

Tree::~Tree() {
  // Detached nodes still name the document (for its ID table), so they go first.
  for (xmlNodePtr n : detached) xmlFreeNode(n);
  if (doc) xmlFreeDoc(doc);
  for (xmlNsPtr ns : spareNs) xmlFreeNs(ns);
}

void Tree::Detach(xmlNodePtr node) { detached.insert(node); }

void Tree::Unlink(xmlNodePtr node) {
  if (!node->parent && !node->prev && !node->next) {
    detached.insert(node);
    return;
  }
  xmlUnlinkNode(node);
  detached.insert(node);
  ++edits;
}

void Tree::AppendChild(xmlNodePtr parent, xmlNodePtr child) {
  if (child->parent || child->prev || child->next) xmlUnlinkNode(child);
  detached.erase(child);
  ++edits;
  child->parent = parent;
  child->next = nullptr;
  child->prev = parent->last;
  if (parent->last)
    parent->last->next = child;
  else
    parent->children = child;
  parent->last = child;
}

void Tree::AppendAttribute(xmlNodePtr element, xmlAttrPtr attr) {
  xmlNodePtr node = reinterpret_cast<xmlNodePtr>(attr);
  if (attr->parent || attr->prev || attr->next) xmlUnlinkNode(node);
  detached.erase(node);
  attr->parent = element;
  attr->next = nullptr;
  attr->prev = nullptr;
  if (!element->properties) {
    element->properties = attr;
    return;
  }
  xmlAttrPtr last = element->properties;
  while (last->next) last = last->next;
  last->next = attr;
  attr->prev = last;
}

xmlNsPtr Tree::PoolNs(const std::string& prefix, const std::string& uri) {
  for (xmlNsPtr ns : spareNs) {
    if (S(ns->prefix) == prefix && S(ns->href) == uri && (ns->prefix != nullptr) == !prefix.empty())
      return ns;
  }
  xmlNsPtr ns = xmlNewNs(nullptr, X(uri), prefix.empty() ? nullptr : X(prefix));
  if (ns) spareNs.push_back(ns);
  return ns;
}

void Tree::RemoveDeclaration(xmlNodePtr element, xmlNsPtr ns) {
  xmlNsPtr* link = &element->nsDef;
  while (*link && *link != ns) link = &(*link)->next;
  if (!*link) return;
  *link = ns->next;
  ns->next = nullptr;
  spareNs.push_back(ns);
}

xmlNsPtr Tree::Declare(xmlNodePtr element, const std::string& prefix, const std::string& uri) {
  for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
    if (S(ns->prefix) == prefix) {
      if (S(ns->href) == uri) return ns;
      RemoveDeclaration(element, ns);
      break;
    }
  }
  return xmlNewNs(element, X(uri), prefix.empty() ? nullptr : X(prefix));
}

void Tree::SetText(xmlNodePtr node, const std::string& text) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // Stored as given: libxml2 keeps the content of these nodes literally.
      xmlNodeSetContent(node, X(text));
      return;
    case XML_ATTRIBUTE_NODE: {
      // The text children of an attribute are never handed out, so they can be freed here.
      xmlFreeNodeList(node->children);
      node->children = node->last = nullptr;
      xmlNodePtr t = xmlNewDocText(node->doc, X(text));
      if (!t) return;
      t->parent = node;
      node->children = node->last = t;
      return;
    }
    default:
      break;
  }
  while (node->children) Unlink(node->children);
  if (text.empty()) return;
  xmlNodePtr t = xmlNewDocText(node->doc, X(text));
  if (!t) return;
  AppendChild(node, t);
}

bool IsInDocument(xmlNodePtr node) {
  while (node && node->type != XML_DOCUMENT_NODE) node = node->parent;
  return node != nullptr;
}

bool IsAncestorOrSelf(xmlNodePtr ancestor, xmlNodePtr node) {
  for (; node; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

std::string QualifiedName(xmlNodePtr node) {
  std::string name = S(node->name);
  if (node->ns && node->ns->prefix) return S(node->ns->prefix) + ":" + name;
  return name;
}

std::string QualifiedName(xmlAttrPtr attr) { return QualifiedName(reinterpret_cast<xmlNodePtr>(attr)); }

std::string DeclarationName(xmlNsPtr ns) {
  return ns->prefix ? "xmlns:" + S(ns->prefix) : std::string("xmlns");
}

void SplitQName(const std::string& qname, std::string* prefix, std::string* local) {
  size_t colon = qname.find(':');
  if (colon == std::string::npos) {
    prefix->clear();
    *local = qname;
  } else {
    *prefix = qname.substr(0, colon);
    *local = qname.substr(colon + 1);
  }
}

static void AppendText(xmlNodePtr node, std::string* out) {
  for (xmlNodePtr c = node->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      if (c->content) out->append(C(c->content));
    } else if (c->type == XML_ELEMENT_NODE) {
      AppendText(c, out);
    }
  }
}

std::string AttributeValue(xmlAttrPtr attr) {
  std::string out;
  AppendText(reinterpret_cast<xmlNodePtr>(attr), &out);
  return out;
}

std::string TextContent(xmlNodePtr node) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return S(node->content);
    default: {
      std::string out;
      AppendText(node, &out);
      return out;
    }
  }
}

static bool IsSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsXmlSpace(const std::string& s) { return std::all_of(s.begin(), s.end(), IsSpaceChar); }

std::string TrimXmlSpace(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpaceChar(s[b])) ++b;
  while (e > b && IsSpaceChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace plat::xml
