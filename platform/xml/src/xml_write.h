// Writing a tree or a subtree as XML text (UTF-8), as the DOM's `xml` property shows it.
//
// Every namespace that an element or attribute uses is declared where the written text needs it:
// declarations the tree holds are written as they stand, and a namespace whose declaration was
// removed from the tree, or that a created node brought in, is declared on the element that uses
// it. The output is therefore always namespace-well-formed. A document starts with the XML
// declaration <?xml version="1.0" encoding="UTF-8"?>, the encoding the text is stored in.
#pragma once

#include "xml_tree.h"

#include <string>

namespace plat::xml {

std::string Write(xmlNodePtr node);

}  // namespace plat::xml
