// PrintSchemaDocument: one print-schema DOM document with the framework's whole vocabulary of
// ticket access.
//
// The constructor learns which prefixes the document itself uses for the framework, keywords,
// XML Schema, XML Schema instance and the two private namespaces, declares the private
// namespaces on the root (as zqdm and zq) when the document lacks them, and binds the document's
// framework prefix for XPath. Every name is then built with the document's own prefixes; XPath
// binds only the framework prefix, and all other prefixes are compared as text inside name
// predicates. Readers report what the ticket lacks as HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
// callers substitute their defaults. Only the constructor throws (CXDException).
//
// PrintTicketDocument is the document bound to the root element name "PrintTicket".
#pragma once

#include "core/com_bstr.h"
#include "ticket/print_schema_namespaces.h"

#include <win/comptr.h>
#include <win/error.h>
#include <win/msxml.h>

namespace xpsfw {

// What every reader gives for a feature, property or value the ticket lacks.
inline constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

class PrintSchemaDocument {
 public:
  // Throws CXDException: E_PENDING without a DOM, E_FAIL when the document has no framework
  // prefix (no root of that name, or the framework namespace declared only as the default
  // namespace), or the failing DOM call's HRESULT.
  PrintSchemaDocument(const char16_t* rootName, IXMLDOMDocument2* dom);
  virtual ~PrintSchemaDocument();
  PrintSchemaDocument(const PrintSchemaDocument&) = delete;
  PrintSchemaDocument& operator=(const PrintSchemaDocument&) = delete;

  IXMLDOMDocument2* Dom() const { return dom_.Get(); }

  // Namespaces.
  HRESULT GetNamespacePrefix(int kind, ComBstr* prefix) const;
  const char16_t* Prefix(int kind) const;  // the slot's text ("" when empty); kinds 0..3
  HRESULT GetNamespaceKind(const char16_t* qname, int* kind) const;
  HRESULT StripPrefix(ComBstr* name) const;
  HRESULT StripPrivatePrefix(ComBstr* name) const;

  // Selection (S_FALSE when nothing matches).
  HRESULT SelectNode(const char16_t* xpath, IXMLDOMNode** node) const;
  HRESULT SelectElements(const char16_t* localName, IXMLDOMNodeList** nodes) const;
  HRESULT GetAttributeText(IXMLDOMNode* node, const char16_t* name, ComBstr* text) const;
  HRESULT GetValueAt(const char16_t* xpath, ComBstr* value) const;

  // Readers.
  HRESULT GetFeatureOption(const char16_t* feature, ComBstr* option) const;
  HRESULT GetFeatureOptionIn(int kind, const char16_t* feature, ComBstr* option) const;
  HRESULT GetSubFeatureOption(const char16_t* parent, const char16_t* sub, ComBstr* option) const;
  HRESULT GetScoredPropertyValue(const char16_t* feature, const char16_t* property, ComBstr* value) const;
  // The value read as a decimal integer: optional sign, digits up to the first other character,
  // 0 without digits, held to the 32-bit range.
  HRESULT GetScoredPropertyInteger(const char16_t* feature, const char16_t* property, LONG* value) const;
  HRESULT GetPropertyValueIn(int kind, const char16_t* property, ComBstr* value) const;
  HRESULT GetPrivatePropertyValue(const char16_t* property, ComBstr* value) const;

  // Builders: new nodes, not inserted unless said.
  HRESULT CreateElement(const char16_t* qname, const char16_t* uri, IXMLDOMElement** element) const;
  HRESULT SetAttribute(IXMLDOMElement* element, const char16_t* name, const char16_t* uri,
                       const char16_t* value) const;
  HRESULT CreatePrivateFeature(const char16_t* feature, const char16_t* option, IXMLDOMElement** featureOut,
                               IXMLDOMElement** optionOut) const;
  HRESULT CreateMakerFeature(const char16_t* feature, const char16_t* option, IXMLDOMElement** featureOut,
                             IXMLDOMElement** optionOut) const;
  HRESULT CreateKeywordFeature(const char16_t* feature, const char16_t* option, int optionKind,
                               IXMLDOMElement** featureOut, IXMLDOMElement** optionOut) const;
  HRESULT CreateParameterInit(const char16_t* name, const char16_t* type, const char16_t* text,
                              IXMLDOMElement** element) const;
  HRESULT CreateIntegerParameterInit(const char16_t* name, int value, IXMLDOMElement** element) const;
  HRESULT CreateParameterRef(const char16_t* name, IXMLDOMElement** element) const;
  HRESULT CreateScoredProperty(const char16_t* name, IXMLDOMElement** element) const;
  HRESULT CreateTypedScoredProperty(const char16_t* name, const char16_t* type, const char16_t* text,
                                    IXMLDOMElement** element) const;
  HRESULT CreateIntegerScoredProperty(const char16_t* name, int value, IXMLDOMElement** element) const;
  HRESULT CreatePrivateScoredProperty(const char16_t* name, const char16_t* type, const char16_t* text,
                                      IXMLDOMElement** element) const;
  HRESULT CreatePrivateIntegerScoredProperty(const char16_t* name, int value, IXMLDOMElement** element) const;
  HRESULT AppendToElement(const char16_t* localName, IXMLDOMNode* node) const;

  // Removers.
  HRESULT RemoveNode(IXMLDOMNode* node) const;
  // Removes every such feature; S_FALSE when none is left.
  HRESULT RemoveFeature(const char16_t* prefix, const char16_t* feature) const;
  HRESULT RemoveKeywordFeature(const char16_t* feature) const;
  HRESULT RemovePrivateFeature(const char16_t* feature) const;
  HRESULT RemoveMakerFeature(const char16_t* feature) const;
  // Removes the first such parameter initialiser only; S_FALSE when there is none.
  HRESULT RemoveParameterInit(int kind, const char16_t* name) const;

  HRESULT FindNamespacePrefix(const char16_t* uri, ComBstr* prefix) const;
  HRESULT DeclareNamespace(const char16_t* prefix, const char16_t* uri) const;

 protected:
  HRESULT SelectRoot(IXMLDOMNode** root) const;
  HRESULT ReadOption(const char16_t* xpath, bool nameOnly, ComBstr* option) const;
  HRESULT CreateNamed(const char16_t* element, const char16_t* prefix, const char16_t* name,
                      IXMLDOMElement** out) const;
  HRESULT AddTypedValue(IXMLDOMElement* parent, const char16_t* type, const char16_t* text) const;
  HRESULT CreateNamedWithValue(const char16_t* element, const char16_t* prefix, const char16_t* name,
                               const char16_t* type, const char16_t* text, IXMLDOMElement** out) const;
  HRESULT CreateNamedWithInteger(const char16_t* element, const char16_t* prefix, const char16_t* name, int value,
                                 IXMLDOMElement** out) const;
  HRESULT CreateFeatureWithOption(const char16_t* featurePrefix, const char16_t* feature,
                                  const char16_t* optionPrefix, const char16_t* option,
                                  IXMLDOMElement** featureOut, IXMLDOMElement** optionOut) const;

  win::ComPtr<IXMLDOMDocument2> dom_;
  ComBstr rootName_;
  ComBstr xsdPrefix_;
  ComBstr xsiPrefix_;
  ComBstr frameworkPrefix_;
  ComBstr privatePrefix_;
  ComBstr placeholderPrefix_;
  ComBstr sparePrefix_;
  ComBstr keywordsPrefix_;
  ComBstr makerPrefix_;
};

class PrintTicketDocument : public PrintSchemaDocument {
 public:
  explicit PrintTicketDocument(IXMLDOMDocument2* dom);
};

// Reads a decimal integer as the C run time's wide conversion does, in the C locale, holding the
// result to the 32-bit range (LONG_MIN or LONG_MAX when the digits go beyond it).
LONG ParseTicketInteger(const char16_t* text);

}  // namespace xpsfw
