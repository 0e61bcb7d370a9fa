// The output-ticket feature writers (see layout_ticket_writers.h).
//
// Every writer builds its new feature first, then selects what it replaces, and only then
// changes the ticket: removals and the append allocate nothing, so a ticket that fails to get
// its new feature has normally not lost the old one either.
#include "layout_ticket_writers.h"

#include "core/wide_string_buffer.h"
#include "layout_option_lists.h"
#include "ticket/print_ticket_reader.h"
#include "ticket/ticket_calls.h"
#include "ticket/xpath_builder.h"

#include <win/comptr.h>

#include <span>
#include <vector>

namespace xpslayout {
namespace {

using xpsfw::ComBstr;
using xpsfw::PrintTicketReader;
using xpsfw::ticket::Guard;
using Element = win::ComPtr<IXMLDOMElement>;
using Node = win::ComPtr<IXMLDOMNode>;

// The range checks on name kinds below rely on kPsf being the lowest and kZq the highest of these
// four values.
constexpr int kPsf = xpsfw::kNamespaceFramework;
constexpr int kPsk = xpsfw::kNamespaceKeywords;
constexpr int kZqdm = xpsfw::kNamespacePrivate;
constexpr int kZq = xpsfw::kNamespaceMaker;

// Namespaces a writer's names use besides the framework and the private ones.
enum Needs : unsigned { kNeedNothing = 0, kNeedKeywords = 1, kNeedTypes = 2 };

// A row applies when its need bit is among the caller's needs. Two rows share kNeedTypes, so that
// one bit declares both xsd and xsi.
struct UsualNamespace {
  unsigned need;
  const char16_t* uri;
  const char16_t* prefix;
};
constexpr UsualNamespace kUsualNamespaces[] = {
    {kNeedKeywords, xpsfw::kKeywordsUri, u"psk"},
    {kNeedTypes, xpsfw::kXsdUri, u"xsd"},
    {kNeedTypes, xpsfw::kXsiUri, u"xsi"},
};

// The usual prefix, or ns0000, ns0001 ... when the root already declares it otherwise.
HRESULT FreePrefix(IXMLDOMElement* root, const char16_t* usual, ComBstr* prefix) {
  // The pass with i = -1 tries the usual prefix; i = 0 then tries ns0000, and the last try is
  // ns9999. If all are taken the result is E_FAIL.
  for (int i = -1; i < 10000; ++i) {
    xpsfw::WideStringBuffer name(u"xmlns:");
    xpsfw::WideStringBuffer candidate;
    if (i < 0) candidate.Append(usual);
    else candidate.Format(u"ns%04d", i);
    name.Append(candidate.Text());
    ComBstr attribute;
    HRESULT hr = attribute.Assign(name.Text());
    if (FAILED(hr)) return hr;
    xpsfw::ticket::OwnedVariant value;
    hr = root->getAttribute(attribute.Get(), value.Put());
    if (FAILED(hr)) return hr;
    // MSXML returns S_FALSE from getAttribute when the attribute does not exist, which here means
    // that the prefix is free.
    if (hr == S_FALSE) return prefix->Assign(candidate.Text());
  }
  return E_FAIL;
}

// Declares on the root the namespaces of `needs` that the ticket lacks.
HRESULT DeclareMissingNamespaces(IXMLDOMDocument2* dom, unsigned needs) {
  if (needs == kNeedNothing) return S_OK;
  xpsfw::PrintTicketDocument doc(dom);
  for (const UsualNamespace& ns : kUsualNamespaces) {
    if (!(needs & ns.need)) continue;
    ComBstr found;
    HRESULT hr = doc.FindNamespacePrefix(ns.uri, &found);
    if (FAILED(hr)) return hr;
    // The namespace is already declared, under whatever prefix. That prefix is kept, since names
    // are built with the ticket's own prefixes.
    if (hr == S_OK) continue;
    Element root;
    if (FAILED(hr = dom->get_documentElement(root.Put()))) return hr;
    // An empty document has no root element, and get_documentElement reports that with a success
    // code and a null pointer, so the pointer needs its own check.
    if (!root) return E_FAIL;
    ComBstr prefix;
    if (FAILED(hr = FreePrefix(root.Get(), ns.prefix, &prefix))) return hr;
    if (FAILED(hr = doc.DeclareNamespace(prefix.Text(), ns.uri))) return hr;
  }
  return S_OK;
}

// Runs an edit on a reader made after the namespaces are declared.
template <typename Body>
HRESULT Edit(IXMLDOMDocument2* dom, unsigned needs, Body&& body) {
  if (!dom) return E_POINTER;
  return Guard([&]() -> HRESULT {
    HRESULT hr = DeclareMissingNamespaces(dom, needs);
    if (FAILED(hr)) return hr;
    // The declarations have to come first: the body asks this reader for prefixes and builds names
    // with them, including those of namespaces declared just now.
    PrintTicketReader t(dom);
    return body(t);
  });
}

// A feature (and parameter initialisers) built but not yet in the ticket.
struct NewFeature {
  // The option is kept beside its feature so that a writer can append scored properties to it
  // before the feature enters the ticket. The rootExtras become siblings of the feature under the
  // root, not its children.
  Element feature;
  Element option;
  std::vector<Element> rootExtras;
};

// The feature's namespace picks the factory. Only the keyword factory takes optionKind; for the
// two private namespaces it is ignored, so a private feature cannot be given an option of another
// namespace here. A framework kind is refused.
HRESULT CreateFeature(const PrintTicketReader& t, int featureKind, const char16_t* feature, int optionKind,
                      const char16_t* option, NewFeature* out) {
  switch (featureKind) {
    case kPsk: return t.CreateKeywordFeature(feature, option, optionKind, out->feature.Put(), out->option.Put());
    case kZqdm: return t.CreatePrivateFeature(feature, option, out->feature.Put(), out->option.Put());
    case kZq: return t.CreateMakerFeature(feature, option, out->feature.Put(), out->option.Put());
    default: return E_INVALIDARG;
  }
}

HRESULT AppendChild(IXMLDOMNode* parent, IXMLDOMNode* child) {
  Node appended;
  return parent->appendChild(child, appended.Put());
}

// What a writer removes: every element of the kind ("Feature", "ParameterInit") and name.
struct Removal {
  const char16_t* element;
  int kind;
  const char16_t* name;
};

// Selects everything of the removals, removes it, then appends the new feature (if any) and its
// extras to the PrintTicket root. S_FALSE when there was nothing to remove and nothing to add.
HRESULT Replace(const PrintTicketReader& t, std::span<const Removal> removals, NewFeature* added) {
  Node root;
  xpsfw::WideStringBuffer rootPath(t.Prefix(kPsf));
  rootPath.Append(u"PrintTicket");
  HRESULT hr = t.SelectNode(rootPath.Text(), root.Put());
  // S_FALSE means that no root was found. It becomes E_FAIL, since a caller would otherwise take
  // it for a successful edit.
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;

  // Nodes are collected for all removals before the first one is removed. A query that fails
  // halfway then leaves the ticket's features as they were, and the lists are not walked while
  // their nodes disappear. The smart pointers keep the nodes alive meanwhile.
  std::vector<Node> doomed;
  for (const Removal& r : removals) {
    xpsfw::XPathBuilder path(t.Prefix(kPsf));
    // Only the first letter is tested: 'F' selects a Feature, anything else a ParameterInit. A
    // further element kind would need its own case here.
    hr = r.element[0] == u'F' ? path.AddFeature(t.Prefix(r.kind), r.name) : path.AddParameterInit(t.Prefix(r.kind), r.name);
    if (FAILED(hr)) return hr;
    ComBstr query;
    if (FAILED(hr = query.Assign(path.Path()))) return hr;
    win::ComPtr<IXMLDOMNodeList> nodes;
    if (FAILED(hr = t.Dom()->selectNodes(query.Get(), nodes.Put()))) return hr;
    if (!nodes) return E_FAIL;
    LONG count = 0;
    if (FAILED(hr = nodes->get_length(&count))) return hr;
    for (LONG i = 0; i < count; ++i) {
      Node node;
      if (FAILED(hr = nodes->get_item(i, node.Put()))) return hr;
      if (node) doomed.push_back(std::move(node));
    }
  }
  // The ticket's features change from here on. An error after this point can leave the old feature
  // gone and the new one missing, so the DOM must not be written then.
  for (const Node& node : doomed)
    if (FAILED(hr = t.RemoveNode(node.Get()))) return hr;
  // A null added marks a remove-only call. With a new feature the result is S_OK, whether or not
  // an old one was replaced.
  if (!added) return doomed.empty() ? S_FALSE : S_OK;
  if (FAILED(hr = AppendChild(root.Get(), added->feature.Get()))) return hr;
  for (const Element& extra : added->rootExtras)
    if (FAILED(hr = AppendChild(root.Get(), extra.Get()))) return hr;
  return S_OK;
}

// A feature with one option of a list, replacing every feature of its name in the namespaces
// given (the feature's own first).
struct OptionFeature {
  int featureKind;
  const char16_t* feature;
  int optionKind;
  std::span<const char16_t* const> options;
  int alsoRemoveKind = -1;
};

HRESULT WriteOption(IXMLDOMDocument2* dom, const OptionFeature& f, LONG index) {
  // Checked ahead of Edit, so a refused index does not even add a namespace declaration. With the
  // two orientations, 0 and 1 pass while -1 and 2 are refused.
  if (index < 0 || static_cast<size_t>(index) >= f.options.size()) return E_INVALIDARG;
  // Either name can call for the keywords namespace: the output bin has a psk feature with zq
  // options and still needs it.
  const unsigned needs = f.featureKind == kPsk || f.optionKind == kPsk ? kNeedKeywords : kNeedNothing;
  return Edit(dom, needs, [&](const PrintTicketReader& t) -> HRESULT {
    NewFeature added;
    HRESULT hr = CreateFeature(t, f.featureKind, f.feature, f.optionKind, f.options[index], &added);
    if (FAILED(hr)) return hr;
    // The second row is filled in even when alsoRemoveKind is -1. The span then covers only the
    // first row, so no prefix is looked up for -1.
    Removal removals[] = {{u"Feature", f.featureKind, f.feature}, {u"Feature", f.alsoRemoveKind, f.feature}};
    return Replace(t, std::span(removals, f.alsoRemoveKind < 0 ? 1 : 2), &added);
  });
}

// Nothing is added, so no namespace has to be declared first.
HRESULT RemoveOnly(IXMLDOMDocument2* dom, std::span<const Removal> removals) {
  return Edit(dom, kNeedNothing, [&](const PrintTicketReader& t) { return Replace(t, removals, nullptr); });
}

// The position in each of these lists is the value callers pass, so an entry that is moved or
// inserted changes the meaning of the numbers.
const char16_t* const kOrientations[] = {u"Landscape", u"Portrait"};
const char16_t* const kOutputBins[] = {u"Auto", u"MAIN", u"SUB", u"Bin1", u"Bin2", u"Bin3", u"Bin4", u"Bin5",
                                       u"Bin6", u"Bin7", u"Bin8", u"Bin9", u"Bin10", u"Bin11", u"Bin12", u"Bin13"};
const char16_t* const kForceFrontSide[] = {u"None", u"ForceFrontSide"};
// Used in both directions: WriteOption turns an index into a keyword, and ReadPublicDuplex turns
// the keyword back into the same index. TwoSidedLongEdge is 2 either way.
const char16_t* const kDuplexKeywords[] = {u"OneSided", u"TwoSidedShortEdge", u"TwoSidedLongEdge"};
const char16_t* const kSimplexDuplex[] = {u"Simplex", u"Duplex"};
const char16_t* const kInsertPageTypes[] = {u"SeparatorPage", u"BlankPage", u"CoverPage"};

constexpr OptionFeature kPageOrientation{kPsk, u"PageOrientation", kPsk, kOrientations};
constexpr OptionFeature kPaperOrientation{kZqdm, u"PageZQdmPaperOrientation", kZqdm, kOrientations};
// The one entry here whose feature and option lie in different namespaces: a public feature with
// the maker's option names.
constexpr OptionFeature kOutputBin{kPsk, u"PageOutputBin", kZq, kOutputBins};
constexpr OptionFeature kForceFront{kPsk, u"PageForceFrontSide", kPsk, kForceFrontSide};
constexpr OptionFeature kPageDuplex{kZq, u"PageDuplex", kZq, kDuplexKeywords};
constexpr OptionFeature kDuplexType{kZqdm, u"PageZQdmDuplexType", kZqdm, kSimplexDuplex};
// The last member also removes a feature of this name in the zqdm namespace, which a search by the
// zq name would not find.
constexpr OptionFeature kInsertPage{kZq, u"PageFilterInsertPageType", kZq, kInsertPageTypes, kZqdm};
constexpr OptionFeature kJobDuplex{kPsk, u"JobDuplexAllDocumentsContiguously", kPsk, kDuplexKeywords};
constexpr OptionFeature kDocumentDuplex{kPsk, u"DocumentDuplex", kPsk, kDuplexKeywords};

// Input bins by index: the two public trays, then the device's own.
struct InputBin {
  int kind;
  const char16_t* name;
};
// TraySelection::index counts through this table: 0 is AutoSelect, 2 is TRAY1, 11 is PITRAY1 and
// 13 is ManualDuplex. The order must stay as it is.
constexpr InputBin kInputBins[] = {
    {kPsk, u"AutoSelect"}, {kPsk, u"Manual"}, {kZq, u"TRAY1"}, {kZq, u"TRAY2"}, {kZq, u"TRAY3"},
    {kZq, u"TRAY4"},       {kZq, u"TRAY5"},   {kZq, u"TRAY6"}, {kZq, u"TRAY7"}, {kZq, u"TRAY8"},
    {kZq, u"TRAY9"},       {kZq, u"PITRAY1"}, {kZq, u"PITRAY2"}, {kZq, u"ManualDuplex"},
};

constexpr char16_t kMediaSize[] = u"PageMediaSize";
constexpr char16_t kMediaWidthParameter[] = u"PageMediaSizeMediaSizeWidth";
constexpr char16_t kMediaHeightParameter[] = u"PageMediaSizeMediaSizeHeight";
constexpr char16_t kOutputPaper[] = u"PageZQdmOutputPaperSize";
// Shared by the media size writer and the remove-only form. The parameter initialisers stand
// beside the feature under the root, so removing the feature alone would leave them behind.
constexpr Removal kMediaSizeRemovals[] = {{u"Feature", kPsk, kMediaSize},
                                          {u"ParameterInit", kPsk, kMediaWidthParameter},
                                          {u"ParameterInit", kPsk, kMediaHeightParameter}};

// A scored property holding a reference to a parameter.
HRESULT ParameterScoredProperty(const PrintTicketReader& t, const char16_t* name, const char16_t* parameter,
                                IXMLDOMElement* option) {
  // Builds from the inside out: the reference goes into the property, and the property into the
  // option. The option is still outside the ticket, so a failure on the way leaves the ticket's
  // old feature alone.
  Element property, reference;
  HRESULT hr = t.CreateScoredProperty(name, property.Put());
  if (SUCCEEDED(hr)) hr = t.CreateParameterRef(parameter, reference.Put());
  if (SUCCEEDED(hr)) hr = AppendChild(property.Get(), reference.Get());
  if (SUCCEEDED(hr)) hr = AppendChild(option, property.Get());
  return hr;
}

HRESULT IntegerScoredProperty(const PrintTicketReader& t, bool isPrivate, const char16_t* name, LONG value,
                              IXMLDOMElement* option) {
  Element property;
  HRESULT hr = isPrivate ? t.CreatePrivateIntegerScoredProperty(name, value, property.Put())
                         : t.CreateIntegerScoredProperty(name, value, property.Put());
  return SUCCEEDED(hr) ? AppendChild(option, property.Get()) : hr;
}

// Looks for the feature in the keywords namespace only. The private PageDuplex uses the same
// option words but is not read here.
HRESULT ReadPublicDuplex(IXMLDOMDocument2* dom, const char16_t* feature, LONG* duplex) {
  if (!dom) return E_POINTER;
  if (!duplex) return E_POINTER;
  return Guard([&]() -> HRESULT {
    PrintTicketReader t(dom);
    ComBstr option;
    HRESULT hr = t.GetFeatureOptionIn(kPsk, feature, &option);
    if (FAILED(hr)) return hr;
    // The bound is the length of kDuplexKeywords and has to follow it. With no match *duplex keeps
    // what the caller put there, so callers should set it beforehand.
    for (LONG i = 0; i < 3; ++i)
      if (option.Equals(kDuplexKeywords[i])) *duplex = i;
    return hr;
  });
}

}  // namespace

HRESULT WritePageOrientation(IXMLDOMDocument2* d, LONG portrait) { return WriteOption(d, kPageOrientation, portrait); }
HRESULT WritePaperOrientation(IXMLDOMDocument2* d, LONG portrait) { return WriteOption(d, kPaperOrientation, portrait); }
HRESULT WritePageOutputBin(IXMLDOMDocument2* d, LONG bin) { return WriteOption(d, kOutputBin, bin); }
// Maps the value to 0 or 1 first, so this writer does not refuse a number: 2 or -1 writes None.
HRESULT WritePageForceFrontSide(IXMLDOMDocument2* d, LONG force) { return WriteOption(d, kForceFront, force == 1 ? 1 : 0); }
HRESULT WritePageDuplex(IXMLDOMDocument2* d, LONG duplex) { return WriteOption(d, kPageDuplex, duplex); }
HRESULT WriteDuplexType(IXMLDOMDocument2* d, LONG type) { return WriteOption(d, kDuplexType, type); }
HRESULT WriteInsertPageType(IXMLDOMDocument2* d, LONG type) { return WriteOption(d, kInsertPage, type); }
HRESULT WriteJobDuplexAllDocumentsContiguously(IXMLDOMDocument2* d, LONG duplex) { return WriteOption(d, kJobDuplex, duplex); }
HRESULT WriteDocumentDuplex(IXMLDOMDocument2* d, LONG duplex) { return WriteOption(d, kDocumentDuplex, duplex); }

// The valid range follows the length of the media type list, as the feature description is built
// from that list in the call.
HRESULT WritePageMediaType(IXMLDOMDocument2* d, LONG mediaType) {
  return WriteOption(d, {kPsk, u"PageMediaType", kPsk, kMediaTypeOptions.texts}, mediaType);
}

HRESULT WritePageInputBin(IXMLDOMDocument2* dom, const TraySelection& bin) {
  // A device name takes precedence over the index. When there is one, the index is neither checked
  // nor used, so it may hold any number.
  const bool byName = bin.deviceName.Length() > 0;
  if (byName ? (bin.nameKind < kPsf || bin.nameKind > kZq) : (bin.index < 0 || bin.index >= LONG{std::size(kInputBins)}))
    return E_INVALIDARG;
  // The keywords namespace is needed even for a private tray, because the feature itself is
  // psk:PageInputBin.
  return Edit(dom, kNeedKeywords, [&](const PrintTicketReader& t) -> HRESULT {
    NewFeature added;
    const int kind = byName ? bin.nameKind : kInputBins[bin.index].kind;
    const char16_t* name = byName ? bin.deviceName.Text() : kInputBins[bin.index].name;
    HRESULT hr = CreateFeature(t, kPsk, u"PageInputBin", kind, name, &added);
    if (FAILED(hr)) return hr;
    const Removal removal{u"Feature", kPsk, u"PageInputBin"};
    return Replace(t, std::span(&removal, 1), &added);
  });
}

HRESULT WritePageMediaSize(IXMLDOMDocument2* dom, const xpsfw::MediaSizeInfo& size) {
  // The kind is checked before the ticket is touched, as it later selects the prefix of the
  // option's name.
  if (size.name.Length() == 0 || size.nameKind < kPsf || size.nameKind > kZq) return E_INVALIDARG;
  return Edit(dom, kNeedKeywords | kNeedTypes, [&](const PrintTicketReader& t) -> HRESULT {
    NewFeature added;
    HRESULT hr = CreateFeature(t, kPsk, kMediaSize, size.nameKind, size.name.Text(), &added);
    if (FAILED(hr)) return hr;
    // A custom size holds no numbers in its option: two scored properties refer to parameters, and
    // the parameter initialisers carry width and height. Any other name gets both numbers directly
    // in the option.
    if (size.name.Equals(u"CustomMediaSize")) {
      Element width, height;
      if (FAILED(hr = ParameterScoredProperty(t, u"MediaSizeWidth", kMediaWidthParameter, added.option.Get()))) return hr;
      if (FAILED(hr = ParameterScoredProperty(t, u"MediaSizeHeight", kMediaHeightParameter, added.option.Get()))) return hr;
      if (FAILED(hr = t.CreateIntegerParameterInit(kMediaWidthParameter, size.width, width.Put()))) return hr;
      if (FAILED(hr = t.CreateIntegerParameterInit(kMediaHeightParameter, size.height, height.Put()))) return hr;
      // Replace appends these to the root after the feature, width first.
      added.rootExtras.push_back(std::move(width));
      added.rootExtras.push_back(std::move(height));
    } else {
      if (FAILED(hr = IntegerScoredProperty(t, false, u"MediaSizeWidth", size.width, added.option.Get()))) return hr;
      if (FAILED(hr = IntegerScoredProperty(t, false, u"MediaSizeHeight", size.height, added.option.Get()))) return hr;
    }
    // The initialisers are removed in both cases. Going from a custom size to a fixed one leaves
    // no old width or height behind, and going from custom to custom leaves no duplicates.
    return Replace(t, kMediaSizeRemovals, &added);
  });
}

HRESULT WriteOutputPaperSize(IXMLDOMDocument2* dom, const xpsfw::PaperInfo& p) {
  const bool named = p.deviceName.Length() > 0;
  // The kind matters only along with a device name; without one it is not checked.
  if (p.paperName.Length() == 0 || (named && (p.nameKind < kPsf || p.nameKind > kZq))) return E_INVALIDARG;
  // The typed numbers always need xsd and xsi (2). A device name of the keywords kind adds psk,
  // giving 3, because its prefix appears inside the property's value and must be declared on the
  // ticket.
  const unsigned needs = kNeedTypes | (named && p.nameKind == kPsk ? kNeedKeywords : kNeedNothing);
  return Edit(dom, needs, [&](const PrintTicketReader& t) -> HRESULT {
    NewFeature added;
    HRESULT hr = CreateFeature(t, kZqdm, kOutputPaper, kZqdm, p.paperName.Text(), &added);
    if (FAILED(hr)) return hr;
    // Each suffix is appended to the feature's own name, so WidthDot becomes
    // PageZQdmOutputPaperSizeWidthDot. The properties enter the option in this order.
    struct {
      const char16_t* suffix;
      LONG value;
    } numbers[] = {{u"Width", p.width},
                   {u"Height", p.height},
                   {u"WidthDot", p.widthDots},
                   {u"HeightDot", p.heightDots},
                   {u"PrintableWidthDot", p.printableWidthDots},
                   {u"PrintableHeightDot", p.printableHeightDots},
                   {u"MarginDotX", p.marginXDots},
                   {u"MarginDotY", p.marginYDots}};
    for (const auto& n : numbers) {
      xpsfw::WideStringBuffer name(kOutputPaper);
      name.Append(n.suffix);
      if (FAILED(hr = IntegerScoredProperty(t, true, name.Text(), n.value, added.option.Get()))) return hr;
    }
    if (named) {
      // The prefix text already ends in its colon, so a keywords name ISOA4 becomes psk:ISOA4 in a
      // ticket that uses the usual prefix.
      xpsfw::WideStringBuffer qname(t.Prefix(p.nameKind));
      qname.Append(p.deviceName.Text());
      Element device;
      if (FAILED(hr = t.CreatePrivateScoredProperty(u"ZQDevicePrintTicketName", u"QName", qname.Text(), device.Put()))) return hr;
      if (FAILED(hr = AppendChild(added.option.Get(), device.Get()))) return hr;
    }
    const Removal removal{u"Feature", kZqdm, kOutputPaper};
    return Replace(t, std::span(&removal, 1), &added);
  });
}

HRESULT RemovePageOrientation(IXMLDOMDocument2* d) {
  const Removal r{u"Feature", kPsk, u"PageOrientation"};
  return RemoveOnly(d, std::span(&r, 1));
}
// Removes the private counterpart of PageOrientation. The two are separate features, so a caller
// that wants no orientation left has to call both removals.
HRESULT RemovePaperOrientation(IXMLDOMDocument2* d) {
  const Removal r{u"Feature", kZqdm, u"PageZQdmPaperOrientation"};
  return RemoveOnly(d, std::span(&r, 1));
}
HRESULT RemovePageMediaSize(IXMLDOMDocument2* d) { return RemoveOnly(d, kMediaSizeRemovals); }
HRESULT RemoveOutputPaperSize(IXMLDOMDocument2* d) {
  const Removal r{u"Feature", kZqdm, kOutputPaper};
  return RemoveOnly(d, std::span(&r, 1));
}
// Only the feature in the maker's namespace goes; DocumentDuplex and
// JobDuplexAllDocumentsContiguously stay in the ticket.
HRESULT RemovePageDuplex(IXMLDOMDocument2* d) {
  const Removal r{u"Feature", kZq, u"PageDuplex"};
  return RemoveOnly(d, std::span(&r, 1));
}
HRESULT RemoveDuplexType(IXMLDOMDocument2* d) {
  const Removal r{u"Feature", kZqdm, u"PageZQdmDuplexType"};
  return RemoveOnly(d, std::span(&r, 1));
}
HRESULT RemovePageForceFrontSide(IXMLDOMDocument2* d) {
  const Removal r{u"Feature", kPsk, u"PageForceFrontSide"};
  return RemoveOnly(d, std::span(&r, 1));
}

HRESULT ReadDocumentDuplex(IXMLDOMDocument2* d, LONG* duplex) { return ReadPublicDuplex(d, u"DocumentDuplex", duplex); }
HRESULT ReadJobDuplexAllDocumentsContiguously(IXMLDOMDocument2* d, LONG* duplex) {
  return ReadPublicDuplex(d, u"JobDuplexAllDocumentsContiguously", duplex);
}

}  // namespace xpslayout
