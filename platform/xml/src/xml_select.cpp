// XPath selection over libxml2's XPath engine (see xml_select.h).
#include "xml_select.h"
#include "xml_parse.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cctype>

namespace plat::xml {
namespace {

void Ignore(void*, xmlErrorPtr) {}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Bindings gather in a local list, so *out is unchanged when the text is rejected. Empty or blank
// text succeeds with no bindings.
bool ParseSelectionNamespaces(const std::string& text, NamespaceBindings* out) {
  NamespaceBindings result;
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    while (i < n && IsSpace(text[i])) ++i;
    if (i == n) break;
    size_t nameStart = i;
    while (i < n && text[i] != '=' && !IsSpace(text[i])) ++i;
    std::string name = text.substr(nameStart, i - nameStart);
    while (i < n && IsSpace(text[i])) ++i;
    if (i == n || text[i] != '=') return false;
    ++i;
    while (i < n && IsSpace(text[i])) ++i;
    if (i == n || (text[i] != '\'' && text[i] != '"')) return false;
    char quote = text[i++];
    // The search is for the same quote that opened the value, so the other kind may appear inside
    // the URI.
    size_t valueEnd = text.find(quote, i);
    if (valueEnd == std::string::npos) return false;
    std::string uri = text.substr(i, valueEnd - i);
    i = valueEnd + 1;
    // The name must start with "xmlns:" and have at least one character after those six. From
    // xmlns:p='urn:x' the pair ("p", "urn:x") results.
    if (name.rfind("xmlns:", 0) != 0 || name.size() == 6) return false;
    result.emplace_back(name.substr(6), uri);
  }
  *out = std::move(result);
  return true;
}

bool Select(xmlDocPtr doc, xmlNodePtr context, const std::string& expression,
            const NamespaceBindings& bindings, std::vector<xmlNodePtr>* nodes) {
  QuietErrors quiet;
  nodes->clear();
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  if (!ctx) return false;
  ctx->node = context;
  ctx->error = Ignore;
  // Registering a prefix again replaces its URI, so the last of duplicate bindings applies.
  for (const auto& [prefix, uri] : bindings) xmlXPathRegisterNs(ctx, X(prefix), X(uri));
  xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expression), ctx);
  // An expression such as count(//a) gives a number and so returns false, whereas a node set
  // without matches returns true with an empty list.
  bool ok = result && result->type == XPATH_NODESET;
  if (ok && result->nodesetval) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlNodePtr node = result->nodesetval->nodeTab[i];
      // Namespace entries are xmlNs structures stored under a node pointer type, and they are
      // released with the result object, so keeping one would leave a dangling pointer. The other
      // nodes belong to the document and outlive the result.
      if (node && node->type != XML_NAMESPACE_DECL) nodes->push_back(node);
    }
  }
  if (result) xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return ok;
}

}  // namespace plat::xml
