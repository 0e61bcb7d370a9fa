// XPath selection over a tree, with the namespace bindings of the DOM's SelectionNamespaces.
#pragma once

#include "xml_tree.h"

#include <string>
#include <utility>
#include <vector>

namespace plat::xml {

using NamespaceBindings = std::vector<std::pair<std::string, std::string>>;  // prefix, URI

// Reads a SelectionNamespaces text: declarations xmlns:p='uri' (or "uri"), separated by white
// space; false when the text is not such a list.
bool ParseSelectionNamespaces(const std::string& text, NamespaceBindings* out);

// Evaluates an XPath 1.0 expression with `context` as context node. Gives false for an
// expression that does not compile or does not give a node set; else the nodes in document
// order (namespace nodes are left out).
bool Select(xmlDocPtr doc, xmlNodePtr context, const std::string& expression,
            const NamespaceBindings& bindings, std::vector<xmlNodePtr>* nodes);

}  // namespace plat::xml
