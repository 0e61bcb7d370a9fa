// The package markup reader over libxml2's pull reader.
#include "markup_scan.h"

#include <libxml/xmlreader.h>

namespace xpspipe {

// Streams markup through libxml2's reader, passes visit a filled ScannedElement at each element
// start, and escapes text for attribute values. Visits happen during parsing, so a caller may have
// acted on several elements before a later error returns false; its results count only after true.
bool ScanMarkup(const std::vector<uint8_t>& bytes,
                const std::function<void(const ScannedElement&)>& visit, std::string* error) {
  xmlTextReaderPtr reader =
      xmlReaderForMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                         nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!reader) {
    *error = "cannot start the XML reader";
    return false;
  }
  bool ok = true;
  int rc;
  while ((rc = xmlTextReaderRead(reader)) == 1) {
    int type = xmlTextReaderNodeType(reader);
    if (type == XML_READER_TYPE_DOCUMENT_TYPE || type == XML_READER_TYPE_ENTITY_REFERENCE) {
      ok = false;
      break;
    }
    if (type != XML_READER_TYPE_ELEMENT) continue;
    ScannedElement element;
    const xmlChar* ns = xmlTextReaderConstNamespaceUri(reader);
    const xmlChar* name = xmlTextReaderConstLocalName(reader);
    element.ns = ns ? reinterpret_cast<const char*>(ns) : "";
    element.name = name ? reinterpret_cast<const char*>(name) : "";
    element.depth = xmlTextReaderDepth(reader);
    // A prefix that no declaration binds makes the markup ill-formed (and unwritable again).
    auto unbound = [&] {
      // An undeclared prefix stays in the qualified name but has no namespace URI. The test looks
      // at the reader's current node, so it serves elements and attributes alike.
      const xmlChar* qname = xmlTextReaderConstName(reader);
      return qname && xmlStrchr(qname, ':') && !xmlTextReaderConstNamespaceUri(reader);
    };
    if (unbound()) {
      ok = false;
      break;
    }
    while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
      // The failure is only noted here; the break below comes before visit, so the element is not
      // reported.
      if (unbound()) ok = false;
      const xmlChar* qname = xmlTextReaderConstName(reader);
      const xmlChar* value = xmlTextReaderConstValue(reader);
      element.attributes[qname ? reinterpret_cast<const char*>(qname) : ""] =
          value ? reinterpret_cast<const char*>(value) : "";
    }
    xmlTextReaderMoveToElement(reader);
    if (!ok) break;
    visit(element);
  }
  // Read gives 0 at the end of the input and a negative value on a parse error; after a break rc
  // is still 1.
  if (rc != 0) ok = false;
  xmlFreeTextReader(reader);
  if (!ok) *error = "markup is not well-formed XML";
  return ok;
}

std::string EscapeAttribute(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Each input character is handled once, so "&lt;" becomes "&amp;lt;" and reads back unchanged.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace xpspipe
