// Print-schema document access (see print_schema_document.h).
#include "ticket/print_schema_document.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"
#include "ticket/xpath_builder.h"

#include <climits>

namespace xpsfw {

using ticket::Arg;
using ticket::BstrVariant;
using ticket::Guard;
using ticket::IntVariant;
using ticket::OwnedVariant;

namespace {

// Reads, creates and removes Print Schema elements in an MSXML document. The constructor prepares
// the document: it selects XPath, finds the prefix under which each namespace is declared on the
// root, and declares two of them when they are absent. The stored prefixes keep their colon, so
// the other methods join them directly with local names to form queries, element names and name
// attributes. Readers go from a built path through SelectNode to text, while creators return
// detached elements that the caller owns and must append. S_FALSE from the low-level lookups means
// that nothing was found, so their results are compared with S_OK.
const char16_t kXmlnsColon[] = u"xmlns:";

// The text may be shorter than the prefix: its terminator differs from the prefix character at
// that place, so the loop stops before reading past the end. Neither pointer may be null.
bool StartsWith(const char16_t* text, const char16_t* prefix) {
  size_t n = WideLength(prefix);
  for (size_t i = 0; i < n; ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

// Takes the prefix without its colon. Setting SelectionNamespaces replaces the whole list, so
// after each call only the prefix passed last is bound for queries.
HRESULT SetSelectionNamespaces(IXMLDOMDocument2* dom, const char16_t* prefix) {
  WideStringBuffer text;
  text.Format(u"xmlns:%s='%s'", prefix, kFrameworkUri);
  ComBstr name = Arg(u"SelectionNamespaces"), value = Arg(text.Text());
  return dom->setProperty(name.Get(), BstrVariant(value.Get()));
}

}  // namespace

// Reads a leading decimal integer in the manner of strtol, but never fails: null, empty or
// non-numeric text gives 0, and reading stops at the first character that is not a digit, so "
// 12mm" gives 12.
LONG ParseTicketInteger(const char16_t* text) {
  if (!text) return 0;
  const char16_t* p = text;
  while (*p == u' ' || *p == u'\t' || *p == u'\n' || *p == u'\r' || *p == u'\v' || *p == u'\f') ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  int64_t value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    value = value * 10 + (*p - u'0');
    // Holding the value at LONG_MAX + 1 keeps the next multiplication far from overflowing 64 bits
    // however long the digit string is. The extra one lets the magnitude of LONG_MIN through.
    if (value > static_cast<int64_t>(LONG_MAX) + 1) value = static_cast<int64_t>(LONG_MAX) + 1;
  }
  // Saturates by sign: "99999999999" gives 2147483647 and "-99999999999" gives -2147483648. The
  // text "-2147483648" also takes the LONG_MIN branch, which is its exact value.
  if (negative) return value > LONG_MAX ? LONG_MIN : static_cast<LONG>(-value);
  return value > LONG_MAX ? LONG_MAX : static_cast<LONG>(value);
}

// Construction changes the document: it sets its selection properties and may add namespace
// declarations to the root. A failure of any step is thrown as a CXDException carrying the
// HRESULT, so a constructed object has a usable framework prefix.
PrintSchemaDocument::PrintSchemaDocument(const char16_t* rootName, IXMLDOMDocument2* dom)
    : dom_(dom), rootName_(rootName) {
  if (!dom) throw CXDException(E_PENDING);
  HRESULT hr = Guard([&]() -> HRESULT {
    ComBstr language = Arg(u"SelectionLanguage"), xpath = Arg(u"XPath");
    HRESULT r = dom_->setProperty(language.Get(), BstrVariant(xpath.Get()));
    if (FAILED(r)) return r;
    // SelectRoot searches with the literal prefix psf, so that binding must exist before the first
    // FindNamespacePrefix call below.
    if (FAILED(r = SetSelectionNamespaces(dom_.Get(), u"psf"))) return r;
    std::u16string privateUri = PrivateNamespaceUri(), makerUri = MakerNamespaceUri();
    struct Slot { const char16_t* uri; ComBstr* prefix; } slots[] = {
        {kFrameworkUri, &frameworkPrefix_}, {privateUri.c_str(), &privatePrefix_},
        {kXsiUri, &xsiPrefix_},             {kXsdUri, &xsdPrefix_},
        {makerUri.c_str(), &makerPrefix_},  {kKeywordsUri, &keywordsPrefix_},
    };
    // An undeclared namespace yields S_FALSE, which is no failure here and leaves its slot empty.
    // One declared only as the default namespace yields E_FAIL and ends the construction.
    for (const Slot& s : slots)
      if (FAILED(r = FindNamespacePrefix(s.uri, s.prefix))) return r;
    // Names in these two namespaces are written into attribute text, where a prefix means
    // something only if the document declares it. The declaration therefore comes first, and the
    // slot is filled only once it has not failed.
    if (makerPrefix_.Length() == 0) {
      if (FAILED(r = DeclareNamespace(u"zq", makerUri.c_str()))) return r;
      if (FAILED(r = makerPrefix_.Assign(u"zq:"))) return r;
    }
    if (privatePrefix_.Length() == 0) {
      if (FAILED(r = DeclareNamespace(u"zqdm", privateUri.c_str()))) return r;
      if (FAILED(r = privatePrefix_.Assign(u"zqdm:"))) return r;
    }
    if (FAILED(r = placeholderPrefix_.Assign(u"ns0000:"))) return r;
    WideStringBuffer bare(frameworkPrefix_.Text());
    int colon = FindWide(bare.Text(), u":", 0);
    // A document with no matching root, or whose root does not declare the framework namespace,
    // gets this far with an empty prefix and is turned away here.
    if (colon <= 0) return E_FAIL;
    bare.Truncate(colon);
    // Rebinds queries to the document's own prefix, since every later path is built from
    // frameworkPrefix_. A stored "psf:" is cut to "psf", as the property takes the name without
    // the colon.
    return SetSelectionNamespaces(dom_.Get(), bare.Text());
  });
  if (FAILED(hr)) throw CXDException(hr);
}

PrintSchemaDocument::~PrintSchemaDocument() = default;

// Fixes the root name for print tickets; construction throws under the same conditions as the base
// class.
PrintTicketDocument::PrintTicketDocument(IXMLDOMDocument2* dom) : PrintSchemaDocument(u"PrintTicket", dom) {}

// The root element through the fixed binding of psf to the framework namespace. The search
// finds the first such element in document order, which is the document element itself when
// that is one; only another document is searched.
HRESULT PrintSchemaDocument::SelectRoot(IXMLDOMNode** root) const {
  if (!dom_) return E_PENDING;
  if (!root) return E_POINTER;
  *root = nullptr;
  win::ComPtr<IXMLDOMElement> element;
  // A failure of any call in this shortcut is not reported: control falls through to the search,
  // whose result then decides.
  if (SUCCEEDED(dom_->get_documentElement(element.Put())) && element) {
    ComBstr uri, name;
    if (SUCCEEDED(element->get_namespaceURI(uri.Put())) && SUCCEEDED(element->get_baseName(name.Put())) &&
        uri.Equals(kFrameworkUri) && name.Equals(rootName_.Text()))
      return element->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(root));
  }
  WideStringBuffer path;
  path.Format(u"//%s:%s", u"psf", rootName_.Text());
  // When nothing matches, the result is S_FALSE and *root stays null; callers test for S_OK before
  // using the node.
  return SelectNode(path.Text(), root);
}

// On S_OK the prefix includes its colon, as in "psk:" for a declaration xmlns:psk. S_FALSE means
// that the namespace is not declared on the root, or that there is no root, and *prefix is then
// left as it was.
HRESULT PrintSchemaDocument::FindNamespacePrefix(const char16_t* uri, ComBstr* prefix) const {
  if (!prefix) return E_POINTER;
  if (!uri || !*uri) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMNode> root;
    HRESULT hr = SelectRoot(root.Put());
    if (hr != S_OK) return hr;
    win::ComPtr<IXMLDOMNamedNodeMap> attributes;
    if (FAILED(hr = root->get_attributes(attributes.Put())) || !attributes) return FAILED(hr) ? hr : E_FAIL;
    attributes->reset();
    // A namespace declared both as the default namespace and with a prefix is found under its
    // prefix, wherever the two declarations stand; one declared only as the default namespace
    // (or only by an attribute that merely holds the text) has no prefix, which is a failure.
    bool onlyDefault = false;
    win::ComPtr<IXMLDOMNode> item;
    while (attributes->nextNode(item.Put()) == S_OK && item) {
      ComBstr name, value;
      if (FAILED(hr = item->get_nodeName(name.Put())) || FAILED(hr = item->get_text(value.Put()))) return hr;
      // Attributes are matched by value first, and the URI must be equal to the last character.
      if (!value.Equals(uri)) continue;
      // The length test asks for at least one character after "xmlns:", so the text built below is
      // never a lone colon.
      if (StartsWith(name.Text(), kXmlnsColon) && name.Length() > WideLength(kXmlnsColon)) {
        WideStringBuffer found(name.Text() + WideLength(kXmlnsColon));
        found.Append(u":");
        return prefix->Assign(found.Text());
      }
      onlyDefault = onlyDefault || name.Equals(u"xmlns");
    }
    return onlyDefault ? E_FAIL : S_FALSE;
  });
}

// Takes the prefix without a colon, unlike the stored ones, and adds xmlns:prefix to the root.
// With no root it returns S_FALSE and declares nothing.
HRESULT PrintSchemaDocument::DeclareNamespace(const char16_t* prefix, const char16_t* uri) const {
  return Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMNode> root;
    HRESULT hr = SelectRoot(root.Put());
    if (hr != S_OK) return hr;
    win::ComPtr<IXMLDOMElement> element;
    if (FAILED(hr = root.As(&element))) return hr;
    WideStringBuffer name(kXmlnsColon);
    name.Append(prefix);
    return SetAttribute(element.Get(), name.Text(), nullptr, uri);
  });
}

// The text belongs to this object and must not be freed. It is empty for an unknown kind and for a
// namespace whose slot was left empty.
const char16_t* PrintSchemaDocument::Prefix(int kind) const {
  switch (kind) {
    case kNamespaceFramework: return frameworkPrefix_.Text();
    case kNamespaceKeywords: return keywordsPrefix_.Text();
    case kNamespacePrivate: return privatePrefix_.Text();
    case kNamespaceMaker: return makerPrefix_.Text();
    default: return u"";
  }
}

HRESULT PrintSchemaDocument::GetNamespacePrefix(int kind, ComBstr* prefix) const {
  if (kind < 0 || kind > 4) return E_INVALIDARG;
  if (!prefix) return E_POINTER;
  // Kind 4 is in range but has no stored prefix, so it fails with a code of its own, distinct from
  // that of a number outside 0 to 4.
  if (kind == 4) return E_FAIL;
  return prefix->Assign(Prefix(kind));
}

HRESULT PrintSchemaDocument::GetNamespaceKind(const char16_t* qname, int* kind) const {
  if (!qname || !*qname) return E_INVALIDARG;
  if (!kind) return E_POINTER;
  // The place in this array is the kind that gets returned, so its order must agree with the
  // kNamespace constants that Prefix switches on.
  const ComBstr* slots[] = {&frameworkPrefix_, &keywordsPrefix_, &privatePrefix_, &makerPrefix_};
  for (int k = 0; k < 4; ++k) {
    // An empty slot (a namespace the document does not declare) matches no name.
    if (slots[k]->Length() == 0) continue;
    // The colon in the stored prefix makes this a match on the whole prefix: "zqdm:A4" does not
    // match "zq:", because the third characters differ.
    if (StartsWith(qname, slots[k]->Text()) && WideLength(qname) >= slots[k]->Length()) {
      *kind = k;
      return S_OK;
    }
  }
  *kind = kNamespaceKeywords;
  // A name with no prefix, or with one that is not stored, is reported as a keywords name and not
  // as an error.
  return S_OK;
}

// Cuts through the first colon whatever the prefix is, so "psk:ISOA4" becomes "ISOA4"; a name
// without a colon is left alone.
HRESULT PrintSchemaDocument::StripPrefix(ComBstr* name) const {
  if (!name) return E_POINTER;
  int colon = FindWide(name->Get(), u":", 0);
  if (colon < 0) return S_OK;
  ComBstr rest(name->Text() + colon + 1);
  // Checked before the assignment below, so the caller's name survives a failed allocation.
  if (!rest.Get()) return E_OUTOFMEMORY;
  *name = std::move(rest);
  return S_OK;
}

// Removes the private prefix only. With "zqdm:" stored, "zqdm:A4" becomes "A4", while "psk:ISOA4"
// keeps its prefix and can still be told apart as a keyword.
HRESULT PrintSchemaDocument::StripPrivatePrefix(ComBstr* name) const {
  if (!name) return E_POINTER;
  if (privatePrefix_.Length() == 0) return S_OK;
  return Guard([&]() -> HRESULT {
    int at = FindWide(name->Get(), privatePrefix_.Text(), 0);
    if (at < 0) return S_OK;
    WideStringBuffer text(name->Text());
    text.Delete(at, static_cast<int>(privatePrefix_.Length()));
    return name->Assign(text.Text());
  });
}

// Runs the query from the document node. No match is S_FALSE with a null *node, which SUCCEEDED
// would let through; on S_OK the caller owns a reference.
HRESULT PrintSchemaDocument::SelectNode(const char16_t* xpath, IXMLDOMNode** node) const {
  if (!dom_) return E_PENDING;
  if (!xpath || !*xpath) return E_INVALIDARG;
  if (!node) return E_POINTER;
  *node = nullptr;
  return Guard([&]() -> HRESULT {
    ComBstr query = Arg(xpath);
    return dom_->selectSingleNode(query.Get(), node);
  });
}

HRESULT PrintSchemaDocument::SelectElements(const char16_t* localName, IXMLDOMNodeList** nodes) const {
  if (!nodes) return E_POINTER;
  *nodes = nullptr;
  if (!localName || !*localName) return E_FAIL;
  return Guard([&]() -> HRESULT {
    // The leading // finds the elements at any depth, in document order.
    WideStringBuffer path(u"//");
    path.Append(frameworkPrefix_.Text());
    path.Append(localName);
    ComBstr query = Arg(path.Text());
    return dom_->selectNodes(query.Get(), nodes);
  });
}

// Tells a missing attribute from an empty one: the first gives S_FALSE, the second S_OK with no
// text. *text is cleared beforehand, so no earlier value remains in either case.
HRESULT PrintSchemaDocument::GetAttributeText(IXMLDOMNode* node, const char16_t* name, ComBstr* text) const {
  if (!text) return E_POINTER;
  text->Empty();
  if (!node || !name) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMNamedNodeMap> attributes;
    HRESULT hr = node->get_attributes(attributes.Put());
    if (FAILED(hr) || !attributes) return FAILED(hr) ? hr : S_FALSE;
    ComBstr key = Arg(name);
    win::ComPtr<IXMLDOMNode> item;
    hr = attributes->getNamedItem(key.Get(), item.Put());
    if (hr != S_OK || !item) return FAILED(hr) ? hr : S_FALSE;
    return item->get_text(text->Put());
  });
}

// Resolves the value of the element at the path. A Value child is used directly; otherwise a
// ParameterRef child is followed to the ParameterInit of the same name elsewhere in the document.
// S_FALSE means that the element, the reference or its target is missing.
HRESULT PrintSchemaDocument::GetValueAt(const char16_t* xpath, ComBstr* value) const {
  if (!value) return E_POINTER;
  value->Empty();
  return Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMNode> node;
    HRESULT hr = SelectNode(xpath, node.Put());
    if (hr != S_OK) return hr;
    WideStringBuffer step(frameworkPrefix_.Text());
    step.Append(u"Value");
    ComBstr valueStep = Arg(step.Text());
    win::ComPtr<IXMLDOMNode> holder;
    // The step has no leading slash, so only a direct child counts and a Value deeper down, such
    // as one in a nested property, is not picked up.
    if (FAILED(hr = node->selectSingleNode(valueStep.Get(), holder.Put()))) return hr;
    if (!holder) {
      step.Assign(frameworkPrefix_.Text());
      step.Append(u"ParameterRef");
      ComBstr refStep = Arg(step.Text());
      win::ComPtr<IXMLDOMNode> reference;
      if (FAILED(hr = node->selectSingleNode(refStep.Get(), reference.Put())) || !reference)
        return FAILED(hr) ? hr : S_FALSE;
      ComBstr refName;
      if ((hr = GetAttributeText(reference.Get(), u"name", &refName)) != S_OK) return FAILED(hr) ? hr : S_FALSE;
      win::ComPtr<IXMLDOMNodeList> inits;
      if ((hr = SelectElements(u"ParameterInit", inits.Put())) != S_OK) return FAILED(hr) ? hr : S_FALSE;
      inits->reset();
      win::ComPtr<IXMLDOMNode> init;
      while (inits->nextNode(init.Put()) == S_OK && init) {
        ComBstr initName;
        if (FAILED(hr = GetAttributeText(init.Get(), u"name", &initName))) return hr;
        // Names are compared with their prefixes, and the first match in document order wins. An
        // init without a name attribute is skipped.
        if (hr == S_OK && initName.Equals(refName.Get())) {
          holder = init;
          break;
        }
      }
      if (!holder) return S_FALSE;
    }
    OwnedVariant typed;
    // The holder is either the Value element or the whole ParameterInit; for the latter the value
    // comes from the text of its descendants.
    if (FAILED(hr = holder->get_nodeTypedValue(typed.Put()))) return hr;
    ComBstr text;
    if (FAILED(hr = ticket::VariantToBstr(typed.Get(), &text))) return hr;
    // An empty value still returns S_OK, with *value left cleared, so callers that need text must
    // check its length.
    if (text.Length() > 0) *value = std::move(text);
    return S_OK;
  });
}

// Takes the option's name attribute, or its content when it has none. With nameOnly set, an option
// without that attribute counts as not found. Callers remove the prefix from the result
// themselves.
HRESULT PrintSchemaDocument::ReadOption(const char16_t* xpath, bool nameOnly, ComBstr* option) const {
  win::ComPtr<IXMLDOMNode> node;
  HRESULT hr = SelectNode(xpath, node.Put());
  if (FAILED(hr)) return hr;
  if (hr != S_OK) return kNotFound;
  if (FAILED(hr = GetAttributeText(node.Get(), u"name", option))) return hr;
  // An attribute that is present but empty also ends here, so the content is used only when the
  // attribute is absent.
  if (hr == S_OK) return S_OK;
  if (nameOnly) return kNotFound;
  OwnedVariant typed;
  if (FAILED(hr = node->get_nodeTypedValue(typed.Put()))) return hr;
  return FAILED(ticket::VariantToBstr(typed.Get(), option)) ? E_OUTOFMEMORY : S_OK;
}

// Looks for a private feature with a private option and returns the option name without the
// private prefix.
HRESULT PrintSchemaDocument::GetFeatureOption(const char16_t* feature, ComBstr* option) const {
  if (!option) return E_POINTER;
  if (!feature || !*feature) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddFeature(privatePrefix_.Text(), feature);
    if (SUCCEEDED(hr)) hr = path.AddOption(privatePrefix_.Text());
    if (SUCCEEDED(hr)) hr = ReadOption(path.Path(), false, option);
    return FAILED(hr) ? hr : StripPrivatePrefix(option);
  });
}

// The feature may be in any of the four stored namespaces, and whatever prefix the option name has
// is removed. A caller therefore cannot tell from the result which namespace the option came from.
HRESULT PrintSchemaDocument::GetFeatureOptionIn(int kind, const char16_t* feature, ComBstr* option) const {
  if (!option) return E_POINTER;
  if (!feature || !*feature || kind < 0 || kind > 3) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddFeature(Prefix(kind), feature);
    if (SUCCEEDED(hr)) hr = path.AddOption(u"");
    if (SUCCEEDED(hr)) hr = ReadOption(path.Path(), false, option);
    return FAILED(hr) ? hr : StripPrefix(option);
  });
}

HRESULT PrintSchemaDocument::GetSubFeatureOption(const char16_t* parent, const char16_t* sub, ComBstr* option) const {
  if (!option) return E_POINTER;
  if (!parent || !*parent || !sub || !*sub) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddFeature(privatePrefix_.Text(), parent);
    // The second AddFeature extends the same path, so the order of the calls gives the nesting:
    // parent, then sub-feature, then option.
    if (SUCCEEDED(hr)) hr = path.AddFeature(privatePrefix_.Text(), sub);
    if (SUCCEEDED(hr)) hr = path.AddOption(privatePrefix_.Text());
    // Unlike the two readers above, this one does not fall back to the option's content.
    if (SUCCEEDED(hr)) hr = ReadOption(path.Path(), true, option);
    return FAILED(hr) ? hr : StripPrivatePrefix(option);
  });
}

HRESULT PrintSchemaDocument::GetScoredPropertyValue(const char16_t* feature, const char16_t* property,
                                                    ComBstr* value) const {
  if (!value) return E_POINTER;
  value->Empty();
  if (!feature || !*feature || !property || !*property) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddFeature(privatePrefix_.Text(), feature);
    if (SUCCEEDED(hr)) hr = path.AddScoredProperty(privatePrefix_.Text(), property);
    if (SUCCEEDED(hr)) hr = GetValueAt(path.Path(), value);
    // GetValueAt's S_FALSE is a success code, so it is replaced here; otherwise a missing property
    // would look like an empty value to a caller testing with SUCCEEDED.
    return hr == S_FALSE ? kNotFound : hr;
  });
}

// On failure *value is not written, so a default that the caller put there stays. A property that
// is present but has no text gives 0.
HRESULT PrintSchemaDocument::GetScoredPropertyInteger(const char16_t* feature, const char16_t* property,
                                                      LONG* value) const {
  if (!value) return E_POINTER;
  ComBstr text;
  HRESULT hr = GetScoredPropertyValue(feature, property, &text);
  if (FAILED(hr)) return hr;
  *value = ParseTicketInteger(text.Get());
  return hr;
}

HRESULT PrintSchemaDocument::GetPropertyValueIn(int kind, const char16_t* property, ComBstr* value) const {
  if (!value) return E_POINTER;
  value->Empty();
  // The kind is checked here because Prefix answers an unknown one with empty text, which would go
  // unnoticed into the path.
  if (!property || !*property || kind < 0 || kind > 3) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddProperty(Prefix(kind), property);
    if (SUCCEEDED(hr)) hr = GetValueAt(path.Path(), value);
    return hr == S_FALSE ? kNotFound : hr;
  });
}

HRESULT PrintSchemaDocument::GetPrivatePropertyValue(const char16_t* property, ComBstr* value) const {
  return GetPropertyValueIn(kNamespacePrivate, property, value);
}

// The new element belongs to this document but has no parent yet; the caller owns the reference
// and has to append it.
HRESULT PrintSchemaDocument::CreateElement(const char16_t* qname, const char16_t* uri, IXMLDOMElement** element) const {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!qname || !uri) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    ComBstr name = Arg(qname), space = Arg(uri);
    win::ComPtr<IXMLDOMNode> node;
    // createNode is used because it takes a namespace URI; DOM's createElement would leave the
    // element in no namespace, and the framework queries would not find it.
    HRESULT hr = dom_->createNode(IntVariant(NODE_ELEMENT), name.Get(), space.Get(), node.Put());
    if (FAILED(hr)) return hr;
    if (!node) return E_FAIL;
    return node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element));
  });
}

// Creates the attribute as a node so that a namespace can be given, as xsi:type needs; plain
// attributes such as name pass a null URI. An attribute of the same name already on the element is
// replaced.
HRESULT PrintSchemaDocument::SetAttribute(IXMLDOMElement* element, const char16_t* name, const char16_t* uri,
                                          const char16_t* value) const {
  if (!element || !name || !value) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    ComBstr qname = Arg(name), space = Arg(uri), text = Arg(value);
    win::ComPtr<IXMLDOMNode> node;
    HRESULT hr = dom_->createNode(IntVariant(NODE_ATTRIBUTE), qname.Get(), space.Get(), node.Put());
    if (FAILED(hr)) return hr;
    win::ComPtr<IXMLDOMAttribute> attribute;
    if (!node || FAILED(hr = node.As(&attribute))) return FAILED(hr) ? hr : E_FAIL;
    if (FAILED(hr = attribute->put_value(BstrVariant(text.Get())))) return hr;
    win::ComPtr<IXMLDOMAttribute> replaced;
    return element->setAttributeNode(attribute.Get(), replaced.Put());
  });
}

// Builds a framework element whose name attribute is prefix and name joined, for example "psk:"
// and "PageMediaSize". The prefix must bring its own colon.
HRESULT PrintSchemaDocument::CreateNamed(const char16_t* elementName, const char16_t* prefix, const char16_t* name,
                                         IXMLDOMElement** out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!name || !*name) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    WideStringBuffer qname(frameworkPrefix_.Text());
    qname.Append(elementName);
    win::ComPtr<IXMLDOMElement> element;
    HRESULT hr = CreateElement(qname.Text(), kFrameworkUri, element.Put());
    if (FAILED(hr)) return hr;
    WideStringBuffer text(prefix);
    text.Append(name);
    if (FAILED(hr = SetAttribute(element.Get(), u"name", nullptr, text.Text()))) return hr;
    *out = element.Detach();
    return S_OK;
  });
}

// Appends a Value child marked with its schema type, so type "integer" and text "5" give a Value
// with xsi:type="xsd:integer" and content 5 where the document uses those prefixes. The child is
// attached last, so an earlier failure leaves the parent unchanged.
HRESULT PrintSchemaDocument::AddTypedValue(IXMLDOMElement* parent, const char16_t* type, const char16_t* text) const {
  return Guard([&]() -> HRESULT {
    WideStringBuffer qname(frameworkPrefix_.Text());
    qname.Append(u"Value");
    win::ComPtr<IXMLDOMElement> value;
    HRESULT hr = CreateElement(qname.Text(), kFrameworkUri, value.Put());
    if (FAILED(hr)) return hr;
    WideStringBuffer attribute(xsiPrefix_.Text()), typeText(xsdPrefix_.Text());
    attribute.Append(u"type");
    typeText.Append(type ? type : u"");
    if (FAILED(hr = SetAttribute(value.Get(), attribute.Text(), kXsiUri, typeText.Text()))) return hr;
    ComBstr content = Arg(text);
    if (FAILED(hr = value->put_text(content.Get()))) return hr;
    win::ComPtr<IXMLDOMNode> appended;
    return parent->appendChild(value.Get(), appended.Put());
  });
}

// Returns a feature that already contains its option. The caller gets one reference to each and
// releases both, but appends only the feature to the document. The option is handed out so that
// scored properties can be added to it. On failure both outputs are null.
HRESULT PrintSchemaDocument::CreateFeatureWithOption(const char16_t* featurePrefix, const char16_t* feature,
                                                     const char16_t* optionPrefix, const char16_t* option,
                                                     IXMLDOMElement** featureOut, IXMLDOMElement** optionOut) const {
  if (!featureOut || !optionOut) return E_POINTER;
  *featureOut = *optionOut = nullptr;
  if (!feature || !*feature || !option || !*option) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMElement> f, o;
    HRESULT hr = CreateNamed(u"Feature", featurePrefix, feature, f.Put());
    if (FAILED(hr)) return hr;
    WideStringBuffer qname(frameworkPrefix_.Text());
    qname.Append(u"Option");
    if (FAILED(hr = CreateElement(qname.Text(), kFrameworkUri, o.Put()))) return hr;
    win::ComPtr<IXMLDOMNode> appended;
    if (FAILED(hr = f->appendChild(o.Get(), appended.Put()))) return hr;
    WideStringBuffer name(optionPrefix);
    name.Append(option);
    if (FAILED(hr = SetAttribute(o.Get(), u"name", nullptr, name.Text()))) return hr;
    *featureOut = f.Detach();
    *optionOut = o.Detach();
    return S_OK;
  });
}

// Uses the private prefix for both names, which is the combination GetFeatureOption looks up.
HRESULT PrintSchemaDocument::CreatePrivateFeature(const char16_t* feature, const char16_t* option,
                                                  IXMLDOMElement** featureOut, IXMLDOMElement** optionOut) const {
  return CreateFeatureWithOption(privatePrefix_.Text(), feature, privatePrefix_.Text(), option, featureOut, optionOut);
}

HRESULT PrintSchemaDocument::CreateMakerFeature(const char16_t* feature, const char16_t* option,
                                                IXMLDOMElement** featureOut, IXMLDOMElement** optionOut) const {
  return CreateFeatureWithOption(makerPrefix_.Text(), feature, makerPrefix_.Text(), option, featureOut, optionOut);
}

// The feature is always a keyword, but the option may come from any of the four namespaces, so a
// standard feature can hold a private option.
HRESULT PrintSchemaDocument::CreateKeywordFeature(const char16_t* feature, const char16_t* option, int optionKind,
                                                  IXMLDOMElement** featureOut, IXMLDOMElement** optionOut) const {
  if (optionKind < 0 || optionKind > 3) return E_INVALIDARG;
  return CreateFeatureWithOption(keywordsPrefix_.Text(), feature, Prefix(optionKind), option, featureOut, optionOut);
}

HRESULT PrintSchemaDocument::CreateNamedWithValue(const char16_t* element, const char16_t* prefix,
                                                  const char16_t* name, const char16_t* type, const char16_t* text,
                                                  IXMLDOMElement** out) const {
  HRESULT hr = CreateNamed(element, prefix, name, out);
  // Testing hr first matters: with a null out, CreateNamed fails with E_POINTER and *out must not
  // be read.
  if (SUCCEEDED(hr) && !*out) hr = E_FAIL;
  // If the value cannot be added, the unfinished element is released and the output cleared, so a
  // caller has nothing to release after a failure.
  if (SUCCEEDED(hr) && FAILED(hr = AddTypedValue(*out, type, text))) {
    (*out)->Release();
    *out = nullptr;
  }
  return hr;
}

// The number is written as decimal text, which ParseTicketInteger reads back unchanged.
HRESULT PrintSchemaDocument::CreateNamedWithInteger(const char16_t* element, const char16_t* prefix,
                                                    const char16_t* name, int value, IXMLDOMElement** out) const {
  return Guard([&]() -> HRESULT {
    WideStringBuffer text;
    text.Format(u"%i", value);
    return CreateNamedWithValue(element, prefix, name, u"integer", text.Text(), out);
  });
}

// The init takes effect through a ParameterRef of the same name, which GetValueAt follows. Both
// creators add the keywords prefix, so passing them the same bare name makes a matching pair.
HRESULT PrintSchemaDocument::CreateParameterInit(const char16_t* name, const char16_t* type, const char16_t* text,
                                                 IXMLDOMElement** element) const {
  return CreateNamedWithValue(u"ParameterInit", keywordsPrefix_.Text(), name, type, text, element);
}

HRESULT PrintSchemaDocument::CreateIntegerParameterInit(const char16_t* name, int value, IXMLDOMElement** element) const {
  return CreateNamedWithInteger(u"ParameterInit", keywordsPrefix_.Text(), name, value, element);
}

// Holds only a name and no value; without a matching ParameterInit in the document, GetValueAt
// finds nothing through it.
HRESULT PrintSchemaDocument::CreateParameterRef(const char16_t* name, IXMLDOMElement** element) const {
  return CreateNamed(u"ParameterRef", keywordsPrefix_.Text(), name, element);
}

// Makes the property without any content; the caller still has to add a Value or a ParameterRef
// before GetValueAt can read it.
HRESULT PrintSchemaDocument::CreateScoredProperty(const char16_t* name, IXMLDOMElement** element) const {
  HRESULT hr = CreateNamed(u"ScoredProperty", keywordsPrefix_.Text(), name, element);
  return SUCCEEDED(hr) && !*element ? E_FAIL : hr;
}

HRESULT PrintSchemaDocument::CreateTypedScoredProperty(const char16_t* name, const char16_t* type,
                                                       const char16_t* text, IXMLDOMElement** element) const {
  return CreateNamedWithValue(u"ScoredProperty", keywordsPrefix_.Text(), name, type, text, element);
}

HRESULT PrintSchemaDocument::CreateIntegerScoredProperty(const char16_t* name, int value, IXMLDOMElement** element) const {
  return CreateNamedWithInteger(u"ScoredProperty", keywordsPrefix_.Text(), name, value, element);
}

// Uses the private prefix that GetScoredPropertyValue searches with; the keyword variants above
// write a different name.
HRESULT PrintSchemaDocument::CreatePrivateScoredProperty(const char16_t* name, const char16_t* type,
                                                         const char16_t* text, IXMLDOMElement** element) const {
  return CreateNamedWithValue(u"ScoredProperty", privatePrefix_.Text(), name, type, text, element);
}

HRESULT PrintSchemaDocument::CreatePrivateIntegerScoredProperty(const char16_t* name, int value,
                                                                IXMLDOMElement** element) const {
  return CreateNamedWithInteger(u"ScoredProperty", privatePrefix_.Text(), name, value, element);
}

// The path has no leading slashes and starts at the document node, so it can match only the
// document element. Any other name gives E_FAIL, even if such an element exists deeper down.
HRESULT PrintSchemaDocument::AppendToElement(const char16_t* localName, IXMLDOMNode* node) const {
  if (!localName || !*localName || !node) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    WideStringBuffer path(frameworkPrefix_.Text());
    path.Append(localName);
    win::ComPtr<IXMLDOMNode> parent;
    HRESULT hr = SelectNode(path.Text(), parent.Put());
    if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
    win::ComPtr<IXMLDOMNode> appended;
    // By DOM rules a node that already has a parent is moved, not copied.
    return parent->appendChild(node, appended.Put());
  });
}

// Detaches the node from its parent, while the caller's own reference stays valid. A node without
// a parent gives E_FAIL.
HRESULT PrintSchemaDocument::RemoveNode(IXMLDOMNode* node) const {
  if (!node) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMNode> parent, removed;
    HRESULT hr = node->get_parentNode(parent.Put());
    if (FAILED(hr)) return hr;
    if (!parent) return E_FAIL;
    if (FAILED(hr = parent->removeChild(node, removed.Put()))) return hr;
    return removed ? S_OK : E_FAIL;
  });
}

// Removes every feature that matches, not just the first, so duplicates go too.
HRESULT PrintSchemaDocument::RemoveFeature(const char16_t* prefix, const char16_t* feature) const {
  if (!feature || !*feature) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddFeature(prefix, feature);
    if (FAILED(hr)) return hr;
    while (true) {
      win::ComPtr<IXMLDOMNode> node;
      // The query runs afresh after each removal, because the tree has changed. The loop ends
      // normally when nothing is left, so S_FALSE is the usual result whether or not something was
      // removed: with two matches, the third query returns it. An error midway leaves the earlier
      // removals in place.
      if ((hr = SelectNode(path.Path(), node.Put())) != S_OK) return FAILED(hr) ? hr : S_FALSE;
      if (FAILED(hr = RemoveNode(node.Get()))) return hr;
    }
  });
}

HRESULT PrintSchemaDocument::RemoveKeywordFeature(const char16_t* feature) const {
  return RemoveFeature(keywordsPrefix_.Text(), feature);
}

HRESULT PrintSchemaDocument::RemovePrivateFeature(const char16_t* feature) const {
  return RemoveFeature(privatePrefix_.Text(), feature);
}

HRESULT PrintSchemaDocument::RemoveMakerFeature(const char16_t* feature) const {
  return RemoveFeature(makerPrefix_.Text(), feature);
}

// Removes only the first match, unlike RemoveFeature, and returns S_OK when it did so and S_FALSE
// when there was none.
HRESULT PrintSchemaDocument::RemoveParameterInit(int kind, const char16_t* name) const {
  if (!name || !*name || kind < 0 || kind > 3) return E_INVALIDARG;
  return Guard([&]() -> HRESULT {
    XPathBuilder path(frameworkPrefix_.Text());
    HRESULT hr = path.AddParameterInit(Prefix(kind), name);
    if (FAILED(hr)) return hr;
    win::ComPtr<IXMLDOMNode> node;
    if ((hr = SelectNode(path.Path(), node.Put())) != S_OK) return hr;
    return RemoveNode(node.Get());
  });
}

}  // namespace xpsfw
