// Parsing with the DOM's rules over libxml2's parser (see xml_parse.h).
#include "xml_parse.h"

#include <plat/start_tag_scan.h>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace plat::xml {
namespace {

void Ignore(void*, xmlErrorPtr) {}

struct ParseState {
  bool failed = false;
  ParseFailure failure;
};

// Only the first failure is kept, since later reports are often consequences of it.
void Record(ParseState* state, long code, const std::string& reason, long line, long column) {
  if (state->failed) return;
  state->failed = true;
  state->failure.code = code;
  state->failure.reason = reason;
  state->failure.line = line;
  state->failure.column = column;
}

// By default libxml2 passes the parser context as userData, and Parse stores its ParseState in the
// context's _private field. Warnings are below XML_ERR_ERROR and do not fail the parse.
void OnError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  if (!ctxt || !error || error->level < XML_ERR_ERROR) return;
  auto* state = static_cast<ParseState*>(ctxt->_private);
  std::string reason = error->message ? error->message : "parse error";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  // The low 12 bits carry libxml2's error number: 76, which is 0x4C, becomes 0xC00CE04C. For
  // parser errors int2 holds the column.
  Record(state, static_cast<long>(0xC00CE000u | (static_cast<unsigned>(error->code) & 0xFFFu)),
         reason, error->line, error->int2);
}

// Takes the place of libxml2's own internalSubset handler. The failure is recorded before the
// parser is stopped, so nothing reported afterwards can replace it.
void OnDoctype(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  auto* state = static_cast<ParseState*>(ctxt->_private);
  Record(state, kDoctypeProhibited, "DTD is prohibited.", xmlSAX2GetLineNumber(ctxt),
         xmlSAX2GetColumnNumber(ctxt));
  xmlStopParser(ctxt);
}

// An element's own xml:space decides when it is "preserve" or "default"; a missing attribute or
// another value keeps the parent's setting. xmlGetNsProp returns a copy, which has to be freed
// here.
bool PreservesSpace(xmlNodePtr element, bool inherited) {
  xmlChar* space = xmlGetNsProp(element, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
  if (!space) return inherited;
  bool preserve = xmlStrEqual(space, reinterpret_cast<const xmlChar*>("preserve"));
  bool isDefault = xmlStrEqual(space, reinterpret_cast<const xmlChar*>("default"));
  xmlFree(space);
  return preserve ? true : (isDefault ? false : inherited);
}

// Drops text nodes made only of white space, except inside xml:space="preserve".
void DropBlankText(xmlNodePtr parent, bool preserve) {
  xmlNodePtr child = parent->children;
  while (child) {
    // The next sibling is read first because the child may be freed below.
    xmlNodePtr next = child->next;
    // CDATA sections have a different node type, so they stay even when blank.
    if (child->type == XML_TEXT_NODE && !preserve && IsXmlSpace(S(child->content))) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      // In <a> <b xml:space="preserve"> </b></a> the blank under a is dropped, while the one
      // inside b is kept.
      DropBlankText(child, PreservesSpace(child, preserve));
    }
    child = next;
  }
}

}  // namespace

// The old handler and context are read in the initializer list before the new handler is set. The
// destructor puts them back, so nested instances unwind correctly.
QuietErrors::QuietErrors() : oldFunc_(xmlStructuredError), oldContext_(xmlStructuredErrorContext) {
  xmlSetStructuredErrorFunc(nullptr, Ignore);
}

QuietErrors::~QuietErrors() { xmlSetStructuredErrorFunc(oldContext_, oldFunc_); }

std::shared_ptr<Tree> Parse(std::string_view bytes, bool fromText, bool preserveWhiteSpace,
                            ParseFailure* failure) {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  QuietErrors quiet;
  // Handled here so that empty input gets its own message; a null parser context further down is
  // reported as out of memory.
  if (bytes.empty()) {
    *failure = ParseFailure{kEmptyDocument, "XML document must have a top level element.", 0, 0};
    return nullptr;
  }
  // The limit of 67108864 bytes also keeps the later cast of the size to int in range.
  if (bytes.size() > kMaxDocumentBytes) {
    *failure = ParseFailure{static_cast<long>(0xC00CE000u | XML_ERR_INTERNAL_ERROR),
                            "Document too large.", 0, 0};
    return nullptr;
  }
  // An element with more attributes than the readers admit is refused before the parser, which
  // would compare each attribute with all the others, spends minutes on it.
  plat::StartTagScan scan(plat::kMaxXmlAttributes);
  scan.Scan(bytes.data(), bytes.size());
  if (scan.Exceeded()) {
    *failure = ParseFailure{static_cast<long>(0xC00CE000u | XML_ERR_INTERNAL_ERROR),
                            "An element has more than " + std::to_string(plat::kMaxXmlAttributes) +
                                " attributes (the reader's limit).",
                            static_cast<long>(scan.Line()), static_cast<long>(scan.Column())};
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!ctxt) {
    *failure = ParseFailure{static_cast<long>(0xC00CE000u | XML_ERR_NO_MEMORY), "Out of memory.", 0, 0};
    return nullptr;
  }
  ParseState state;
  // XML_PARSE_NODICT gives the nodes individually allocated strings instead of ones interned in a
  // dictionary.
  int options = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (fromText) options |= XML_PARSE_IGNORE_ENC;
  xmlCtxtUseOptions(ctxt, options);
  ctxt->_private = &state;
  ctxt->sax->serror = OnError;
  ctxt->sax->internalSubset = OnDoctype;
  ctxt->sax->externalSubset = nullptr;
  // libxml2 consults serror only when the handler table carries this magic value; without it
  // OnError would not be called.
  ctxt->sax->initialized = XML_SAX2_MAGIC;
  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  // Freeing the context does not free the document, so the pointer is taken out first. The
  // well-formedness flags must likewise be read before the context goes.
  ctxt->myDoc = nullptr;
  bool wellFormed = ctxt->wellFormed && ctxt->nsWellFormed;
  xmlFreeParserCtxt(ctxt);

  auto tree = std::make_shared<Tree>();
  tree->doc = doc;
  // Covers a parse that ended badly without OnError having recorded a reason, so *failure is
  // always filled.
  if (!state.failed && (!wellFormed || !doc || !xmlDocGetRootElement(doc)))
    Record(&state, kEmptyDocument, "XML document must have a top level element.", 0, 0);
  if (state.failed || (doc && (doc->intSubset || doc->extSubset))) {
    if (!state.failed) Record(&state, kDoctypeProhibited, "DTD is prohibited.", 0, 0);
    *failure = state.failure;
    return nullptr;
  }
  // Preservation starts as false at the document; the root's own xml:space is read when the walk
  // reaches it.
  if (!preserveWhiteSpace) DropBlankText(reinterpret_cast<xmlNodePtr>(doc), false);
  return tree;
}

}  // namespace plat::xml
