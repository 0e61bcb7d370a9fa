// A small reader of the package's own markup: content types, relationships, the sequence and
// the documents. It reports each element's namespace, local name and attributes; a document
// type declaration, an undeclared entity, a prefix no declaration binds or any ill-formed text
// makes the scan fail, and nothing is ever fetched from outside.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace xpspipe {

struct ScannedElement {
  std::string ns;
  std::string name;   // local name
  int depth = 0;      // 0 for the document element
  std::map<std::string, std::string> attributes;  // by qualified name, values decoded
};

// Calls visit for every element start in document order; false (with a message) for markup
// that is not well-formed.
bool ScanMarkup(const std::vector<uint8_t>& bytes,
                const std::function<void(const ScannedElement&)>& visit, std::string* error);

// Escapes text for an attribute value in double quotes.
std::string EscapeAttribute(const std::string& text);

}  // namespace xpspipe
