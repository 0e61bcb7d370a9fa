// Reading LayoutSettings from a merged ticket (see layout_settings_reader.h). Every feature is a
// private feature; a feature the ticket lacks reads as ERROR_NOT_FOUND and an option outside a
// list as E_INVALIDARG, and each field has its own rule for the two.
#include "layout_settings_reader.h"

#include "core/xd_exception.h"
#include "layout_option_lists.h"
#include "ticket/feature_accessor.h"
#include "ticket/ticket_calls.h"

#include <algorithm>
#include <cstdint>

namespace xpslayout {
namespace {

using xpsfw::ComBstr;
using xpsfw::kNotFound;
using xpsfw::PrintTicketReader;

constexpr char16_t kRef[] = u"Ref";
constexpr char16_t kDeviceName[] = u"ZQDevicePrintTicketName";
constexpr char16_t kNin1[] = u"PageZQdmNin1";
constexpr char16_t kDuplexType[] = u"PageZQdmDuplexType";
constexpr char16_t kBindShift[] = u"PageZQdmBindShift";
constexpr char16_t kInputTray[] = u"PageZQdmInputTray";

// The binding list's side and edge kind, by index.
constexpr BindingEdge kBindingEdges[] = {
    {kSideAuto, kEdgePlain},  {kSideLeft, kEdgePlain},  {kSideRight, kEdgePlain}, {kSideTop, kEdgePlain},
    {kSideBottom, kEdgePlain}, {kSideLeft, kEdgeLong},  {kSideRight, kEdgeLong},  {kSideTop, kEdgeLong},
    {kSideBottom, kEdgeLong},  {kSideLeft, kEdgeShort}, {kSideRight, kEdgeShort}, {kSideTop, kEdgeShort},
    {kSideBottom, kEdgeShort},
};
// ReadBinding uses an index found in kBindingOptions here without a range check, so table and list
// must keep the same length and order. Index 6, for example, is the right side with a long edge.
static_assert(std::size(kBindingEdges) == 13);

// The mode and tray are read as sub-features of the feature; the tray name also serves on its own
// to look up the tray's device name.
struct CoverFeatures {
  const char16_t* feature;
  const char16_t* mode;
  const char16_t* tray;
};
constexpr CoverFeatures kFrontCover{u"JobZQdmFrontCover", u"JobZQdmFrontCoverMode", u"JobZQdmFrontCoverTray"};
constexpr CoverFeatures kBackCover{u"JobZQdmBackCover", u"JobZQdmBackCoverMode", u"JobZQdmBackCoverTray"};

constexpr const char16_t* kImageShiftLengths[] = {
    u"PageZQdmImageShiftLengthFrontHorizontal", u"PageZQdmImageShiftLengthFrontVertical",
    u"PageZQdmImageShiftLengthBackHorizontal", u"PageZQdmImageShiftLengthBackVertical"};
// Runs parallel to kImageShiftLengths: ReadImageShift stores the property at position i in the
// field at position i, so both arrays must change together.
constexpr LONG ImageShiftSettings::*kImageShiftFields[] = {
    &ImageShiftSettings::frontHorizontal, &ImageShiftSettings::frontVertical,
    &ImageShiftSettings::backHorizontal, &ImageShiftSettings::backVertical};

// The caller can tell the two failures apart by the code: the ticket's own error when the feature
// cannot be read, E_INVALIDARG from Find for an unlisted option. *value is unchanged in both
// cases.
HRESULT ReadOption(const PrintTicketReader& t, const char16_t* feature, const OptionList& list, LONG* value) {
  ComBstr option;
  HRESULT hr = t.GetFeatureOption(feature, &option);
  return FAILED(hr) ? hr : list.Find(option, value);
}

HRESULT ReadSubOption(const PrintTicketReader& t, const char16_t* parent, const char16_t* sub,
                      const OptionList& list, LONG* value) {
  ComBstr option;
  HRESULT hr = t.GetSubFeatureOption(parent, sub, &option);
  return FAILED(hr) ? hr : list.Find(option, value);
}

// A field that reads as 0 when the feature cannot be read and stays as it is for an option
// outside its list.
void ReadListField(const PrintTicketReader& t, const char16_t* feature, const OptionList& list, LONG* field) {
  LONG v = 0;
  HRESULT hr = ReadOption(t, feature, list, &v);
  if (SUCCEEDED(hr)) *field = v;
  else if (hr != E_INVALIDARG) *field = 0;
}

// A sub-option whose value is `fallback` for anything but an option of the list.
LONG SubOptionOr(const PrintTicketReader& t, const char16_t* parent, const char16_t* sub, const OptionList& list,
                 LONG fallback) {
  LONG v = fallback;
  return SUCCEEDED(ReadSubOption(t, parent, sub, list, &v)) ? v : fallback;
}

// A feature that cannot be read counts as not having the option, so callers testing for "ON" treat
// a missing feature as off.
bool OptionIs(const PrintTicketReader& t, const char16_t* feature, const char16_t* text) {
  ComBstr option;
  return SUCCEEDED(t.GetFeatureOption(feature, &option)) && option.Equals(text);
}

// The device name of a tray feature: kind and name without prefix; empty when absent or empty.
HRESULT ReadTrayDeviceName(const PrintTicketReader& t, const char16_t* feature, LONG* kind, ComBstr* name) {
  HRESULT hr = t.GetScoredPropertyValue(feature, kDeviceName, name);
  // Having no device name is normal, so it yields an empty text and leaves *kind as it was.
  if (hr == kNotFound || (SUCCEEDED(hr) && name->Length() == 0)) return name->Assign(u"");
  if (FAILED(hr)) return hr;
  int k = xpsfw::kNamespaceKeywords;
  // The kind is derived from the prefix, so it has to be asked for before StripPrefix removes that
  // prefix.
  if (FAILED(hr = t.GetNamespaceKind(name->Get(), &k))) return hr;
  *kind = k;
  return t.StripPrefix(name);
}

HRESULT ReadNup(const PrintTicketReader& t, NupSettings* nup) {
  nup->enabled = OptionIs(t, kNin1, u"ON") ? 1 : 0;
  LONG type = 0;
  // Without a valid type none of the remaining fields can be chosen. The failure makes
  // ReadPageSettings switch N-up off, even if the feature itself said "ON".
  if (FAILED(ReadSubOption(t, kNin1, u"PageZQdmNin1Type", kNupTypeOptions, &type))) return E_FAIL;
  nup->type = type;
  // The type decides which sub-options are read: 0..4 order and border, 5..7 the poster margin
  // line, and the rest the booklet's binding and border. Fields of the other groups keep their
  // earlier values.
  if (type <= kNup16in1) {
    LONG order = nup->orderType;
    HRESULT hr = ReadSubOption(t, kNin1, u"PageZQdmNin1OrderType", kNupOrderOptions, &order);
    // An unlisted order keeps the previous one, while an order that cannot be read becomes
    // kOrderUpperLeftRows.
    if (SUCCEEDED(hr)) nup->orderType = order;
    else if (hr != E_INVALIDARG) nup->orderType = kOrderUpperLeftRows;
    nup->border = SubOptionOr(t, kNin1, u"PageZQdmNin1Border", kOnOffOptions, 0);
    if (nup->border == 1)
      nup->borderType = SubOptionOr(t, u"PageZQdmNin1Border", u"PageZQdmNin1BorderType", kBorderTypeOptions, 0);
  } else if (type <= kNupPoster44) {
    nup->posterMarginLine = SubOptionOr(t, kNin1, u"PageZQdmNin1PosterMarginLine", kOnOffOptions, 0);
  } else {
    LONG binding = kBookletLeft;
    HRESULT hr = ReadSubOption(t, kNin1, u"PageZQdmBookletBindingType", kBookletBindingOptions, &binding);
    // An unlisted binding fails the whole N-up read, whereas a missing one just means Left.
    if (hr == E_INVALIDARG) return E_FAIL;
    nup->bookletBindingType = SUCCEEDED(hr) ? binding : kBookletLeft;
    nup->bookletBorder = SubOptionOr(t, kNin1, u"PageZQdmBookletBorder", kOnOffOptions, 0);
  }
  return S_OK;
}

void ReadDuplex(const PrintTicketReader& t, LayoutSettings* s) {
  ReadListField(t, kDuplexType, kDuplexTypeOptions, &s->duplexType);
  // The test uses the field after the read, so an unlisted option that left an earlier kBooklet in
  // place still has its binding and border refreshed.
  if (s->duplexType != kBooklet) return;
  s->bookletBinding = SubOptionOr(t, kDuplexType, u"PageZQdmBookletBindingType", kBookletBindingOptions, kBookletLeft);
  s->bookletBorder = SubOptionOr(t, kDuplexType, u"PageZQdmBookletBorder", kOnOffOptions, 0);
}

void ReadBinding(const PrintTicketReader& t, const char16_t* feature, BindingEdge* edge) {
  LONG i = 0;
  HRESULT hr = ReadOption(t, feature, kBindingOptions, &i);
  // A listed option replaces both side and edge kind; an unreadable feature resets only the side
  // to Auto and leaves the edge kind.
  if (SUCCEEDED(hr)) *edge = kBindingEdges[i];
  else if (hr != E_INVALIDARG) edge->side = kSideAuto;
}

HRESULT ReadInputTray(const PrintTicketReader& t, TraySelection* tray) {
  ComBstr option;
  HRESULT hr = t.GetFeatureOption(kInputTray, &option);
  if (SUCCEEDED(hr)) hr = ReadTrayDeviceName(t, kInputTray, &tray->nameKind, &tray->deviceName);
  // Covers a missing tray feature as well as a device name that could not be read. Index 0 with no
  // name is the fallback, and S_FALSE keeps it a success for the callers.
  if (FAILED(hr)) {
    tray->index = 0;
    tray->deviceName.Assign(u"");
    return S_FALSE;
  }
  LONG index = 0;
  if (SUCCEEDED(kTrayOptions.Find(option, &index))) {
    tray->index = index;
    return S_OK;
  }
  // A tray outside the list is only usable through its device name.
  if (tray->deviceName.Length() == 0) return kNotFound;
  // The device name carries the choice here; index 0 only fills the field, and S_FALSE tells this
  // apart from a listed tray.
  tray->index = 0;
  return S_FALSE;
}

void ReadScaling(const PrintTicketReader& t, LayoutSettings* s) {
  LONG percent = 0;
  // Manual scaling needs both the option and a readable percentage. Otherwise only the flag is
  // cleared and scalingPercent keeps its old value, so read it only while scalingManual is 1.
  if (OptionIs(t, u"PageZQdmScaling", u"Manual") &&
      SUCCEEDED(t.GetScoredPropertyInteger(u"PageZQdmScaling", kRef, &percent))) {
    s->scalingManual = 1;
    s->scalingPercent = percent;
  } else {
    s->scalingManual = 0;
  }
}

// A length of 2500 becomes 1960 and -5 becomes 0.
LONG ClampShift(LONG length) { return std::clamp<LONG>(length, 0, kMaxBindShiftLength); }

HRESULT ReadBindShift(const PrintTicketReader& t, BindShiftSettings* shift) {
  ComBstr option;
  HRESULT hr = t.GetFeatureOption(kBindShift, &option);
  if (FAILED(hr)) return hr;
  if (!option.Equals(u"ON")) {
    shift->enabled = 0;
    return S_OK;
  }
  // Set before the mode and lengths are known, so a failure further down returns with the shift
  // still enabled; ReadSettings clears it for any failed result.
  shift->enabled = 1;
  LONG mode = shift->mode;
  hr = ReadSubOption(t, kBindShift, u"PageZQdmBindShiftMode", kBindShiftModeOptions, &mode);
  // An unlisted mode fails the read, while a mode that cannot be read for another reason keeps the
  // previous one.
  if (hr == E_INVALIDARG) return hr;
  if (SUCCEEDED(hr)) shift->mode = mode;
  LONG length = 0;
  if (FAILED(hr = t.GetScoredPropertyInteger(u"PageZQdmBindShiftLengthFront", kRef, &length))) return hr;
  shift->frontLength = ClampShift(length);
  if (FAILED(hr = t.GetSubFeatureOption(kBindShift, u"PageZQdmBindShiftLengthSame", &option))) return hr;
  if (option.Equals(u"ON")) {
    shift->sameLength = 1;
    // Copies the front length after clamping, and the back length property is not consulted at
    // all.
    shift->backLength = shift->frontLength;
    return S_OK;
  }
  shift->sameLength = 0;
  if (FAILED(hr = t.GetScoredPropertyInteger(u"PageZQdmBindShiftLengthBack", kRef, &length))) return hr;
  shift->backLength = ClampShift(length);
  return S_OK;
}

HRESULT ReadImageShift(const PrintTicketReader& t, ImageShiftSettings* shift) {
  ComBstr option;
  HRESULT hr = t.GetFeatureOption(u"PageZQdmImageShift", &option);
  if (FAILED(hr)) return hr;
  shift->enabled = option.Equals(u"ON") ? 1 : 0;
  if (!shift->enabled) return S_OK;
  // A failure part way leaves the earlier lengths already written, so the caller must disable the
  // shift, as ReadSettings does.
  for (size_t i = 0; i < std::size(kImageShiftLengths); ++i)
    if (FAILED(hr = t.GetScoredPropertyInteger(kImageShiftLengths[i], kRef, &(shift->*kImageShiftFields[i])))) return hr;
  return S_OK;
}

// E_INVALIDARG for a tray outside the list; a missing mode or tray leaves the field.
HRESULT ReadCover(const PrintTicketReader& t, const CoverFeatures& names, CoverSettings* cover) {
  ComBstr option;
  HRESULT hr = t.GetFeatureOption(names.feature, &option);
  if (FAILED(hr)) return hr;
  if (!option.Equals(u"ON")) {
    cover->enabled = 0;
    return S_OK;
  }
  cover->enabled = 1;
  LONG mode = cover->mode;
  if (SUCCEEDED(ReadSubOption(t, names.feature, names.mode, kCoverModeOptions, &mode))) cover->mode = mode;
  hr = t.GetSubFeatureOption(names.feature, names.tray, &option);
  // A cover without a tray entry is still valid: it stays on with the tray index and device name
  // the record already held.
  if (hr == kNotFound) return S_OK;
  if (FAILED(hr)) return hr;
  // The device name is read before the list lookup because ReadCoverIfDriven checks it when the
  // lookup returns E_INVALIDARG.
  if (FAILED(hr = ReadTrayDeviceName(t, names.tray, &cover->nameKind, &cover->deviceName))) return hr;
  LONG index = 0;
  if (FAILED(hr = kTrayOptions.Find(option, &index))) return hr;
  cover->trayIndex = index;
  return S_OK;
}

// A cover the device prints itself ("Printer") is left as it was; an unknown tray without a
// device name switches the cover off.
void ReadCoverIfDriven(const PrintTicketReader& t, HRESULT (PrintTicketReader::*capability)(ComBstr*) const,
                       const CoverFeatures& names, CoverSettings* cover) {
  ComBstr value;
  HRESULT hr = (t.*capability)(&value);
  // If the capability cannot be read, ReadCover is skipped and the cover normally stays as it was.
  if (SUCCEEDED(hr) && !value.Equals(kCapabilityPrinter)) hr = ReadCover(t, names, cover);
  // An unlisted tray with a device name leaves the cover on, with its earlier tray index.
  if (hr == E_INVALIDARG && cover->deviceName.Length() == 0) cover->enabled = 0;
}

void ReadCombination(const PrintTicketReader& t, LayoutReadState* state) {
  int on = 0;
  LONG type = 0;
  xpsfw::FeatureAccessor combination(u"JobZQdmCombination", t.Dom());
  HRESULT hr = combination.GetOnOff(&on);
  if (SUCCEEDED(hr)) hr = ReadOption(t, u"JobZQdmCombinationType", kCombinationTypeOptions, &type);
  if (SUCCEEDED(hr)) {
    state->combinationEnabled = on == 1 ? 1 : 0;
    state->quarterSizeOutput = type == 6 ? 1 : 0;  // "4Repeat"
  } else {
    // The feature may already have set on to 1 before the type failed to read; both are reset so
    // that the counter starts as off. The state's two flags are not touched on this path.
    on = 0;
    type = 0;
  }
  // A counter is created even when combination is off, which is why ReadSettings tests
  // combinationEnabled as well as the pointer.
  state->combinationCounter = std::make_unique<CombinationPairCounter>(on, type);
}

void ReadChapter(const PrintTicketReader& t, PageSets* pages) {
  ChapterSetting chapter;
  if (FAILED(chapter.Read(t)) || !chapter.on) return;
  // Parsing into a local set means that a list rejected half way adds nothing to the page sets.
  PageSet starts;
  HRESULT hr = ParsePageList(chapter.text.Get(), &starts);
  if (FAILED(hr)) {
    chapter.Reset();
    return;
  }
  for (const auto& [first, last] : starts.Ranges()) pages->newSheetPages.InsertRange(first, last);
}

void ReadPerPage(const PrintTicketReader& t, LONG duplexType, PageSets* pages) {
  PerPageSettingList list;
  if (FAILED(list.Read(t)) || !list.enabled) return;
  // Pruning changes the list that Apply then works from, so the two calls cannot be swapped.
  list.Prune();
  list.Apply(duplexType, pages);
}

// The job-level steps: covers, capabilities, combination, adhesive binding and the page lists.
void ReadJobLevel(const PrintTicketReader& t, LayoutReadState* state) {
  LayoutSettings& s = state->current;
  ReadCoverIfDriven(t, &PrintTicketReader::GetFrontCoverCapability, kFrontCover, &s.frontCover);
  ReadCoverIfDriven(t, &PrintTicketReader::GetBackCoverCapability, kBackCover, &s.backCover);
  t.GetImageShiftCapability(&s.imageShiftCapability);
  // The fold into duplex has not run yet at this point, so a booklet may still be present only as
  // an N-up type and has to be tested for in both forms.
  if (s.duplexType == kBooklet || s.duplexType == kBookletNoReduction || (s.nup.enabled && s.nup.type == kNupBooklet)) {
    HRESULT hr = t.GetBookletCapability(&s.bookletCapability);
    // A device that makes the booklet itself gets half-size sheets: the flag makes ReadSettings
    // take the reduced paper and turn the booklet into plain duplex.
    if (SUCCEEDED(hr) && s.bookletCapability.Equals(kCapabilityPrinter)) state->halfSizeOutput = 1;
  }
  ReadCombination(t, state);
  int adhesive = 0;
  xpsfw::FeatureAccessor(u"PageZQdmAdhesiveBind", t.Dom()).GetOnOff(&adhesive);
  s.adhesiveBind = adhesive;
  ReadChapter(t, &state->pages);
  ReadPerPage(t, s.duplexType, &state->pages);
}

// Half- or quarter-size output: the sheet is the ticket's half (or quarter) paper. The result of
// the read, or ERROR_NOT_FOUND for a paper that cannot be laid out.
HRESULT ReadReducedOutputPaper(const PrintTicketReader& t, const LayoutReadState& state, xpsfw::PaperInfo* output) {
  xpsfw::PaperInfo paper;
  // The quarter flag only selects which paper is read. ReadSettings comes here only when
  // halfSizeOutput is 1, so quarter size has no effect on the paper without it.
  HRESULT hr = t.ReadOutputPaperFeature(
      state.quarterSizeOutput == 1 ? u"PageZQdmOutputQuarterPaperSize" : u"PageZQdmOutputHalfPaperSize", &paper);
  if (FAILED(hr)) return hr;
  *output = paper;
  return IsUsablePaper(*output) ? hr : kNotFound;
}

bool HasUsableGeometry(const xpsfw::PaperInfo& p) {
  const bool positive = p.width > 0 && p.height > 0 && p.widthDots > 0 && p.heightDots > 0 &&
                        p.printableWidthDots > 0 && p.printableHeightDots > 0;
  // The sums are made in 64 bits so that large ticket values cannot overflow and pass. On a sheet
  // 5000 dots wide with a margin of 100, the printable width may be at most 4900.
  const bool margins = p.marginXDots >= 0 && p.marginYDots >= 0 &&
                       int64_t{p.marginXDots} + p.printableWidthDots <= p.widthDots &&
                       int64_t{p.marginYDots} + p.printableHeightDots <= p.heightDots;
  return positive && margins;
}

}  // namespace

bool IsUsablePaper(const xpsfw::PaperInfo& paper) { return paper.IsValid() && HasUsableGeometry(paper); }

HRESULT ReadPageSettings(IXMLDOMDocument2* ticket, LayoutSettings* s) {
  if (!ticket || !s) return E_POINTER;
  return xpsfw::ticket::Guard([&]() -> HRESULT {
    PrintTicketReader t(ticket);
    // Read into a copy, so a failed read leaves the record's papers as they were.
    xpsfw::PaperInfoPair paper = s->paper;
    HRESULT hr = t.GetPaperSizes(&paper);
    if (FAILED(hr)) return hr;
    s->paper = paper;
    if (FAILED(hr = t.GetPaperOrientation(&s->orientation))) return hr;
    // The output paper must also pass IsValid, while the input paper needs only usable geometry.
    // Later scale calculations such as FitScale divide by paper sizes and rely on this refusal.
    if (!IsUsablePaper(s->paper.output) || !HasUsableGeometry(s->paper.input)) return kNotFound;
    if (FAILED(ReadNup(t, &s->nup))) s->nup.enabled = 0;
    ReadListField(t, u"PageZQdmOutputTray", kOutputTrayOptions, &s->outputTray);
    s->rotate180 = OptionIs(t, u"PageZQdmRotate180", u"ON") ? 1 : 0;
    ReadListField(t, u"PageZQdmMediaType", kMediaTypeOptions, &s->mediaType);
    ReadDuplex(t, s);
    ReadBinding(t, u"PageZQdmBindingForFilter", &s->bindingForFilter);
    ReadBinding(t, u"PageZQdmBinding", &s->binding);
    // The tray result is held back until NormalizeSettings has run, so the record is cleaned up
    // even when the tray makes the read fail.
    const HRESULT tray = ReadInputTray(t, &s->inputTray);
    s->NormalizeSettings();
    return tray;
  });
}

HRESULT ReadSettings(IXMLDOMDocument2* ticket, LayoutReadState* state) {
  if (!ticket || !state) return E_POINTER;
  LayoutSettings& s = state->current;
  HRESULT hr = ReadPageSettings(ticket, &s);
  // Stops before any job-level step, so covers, combination and page sets are untouched when the
  // papers or the tray are refused.
  if (FAILED(hr)) return hr;
  return xpsfw::ticket::Guard([&]() -> HRESULT {
    PrintTicketReader t(ticket);
    ReadScaling(t, &s);
    HRESULT result = ReadBindShift(t, &s.bindShift);
    // A bad bind shift costs only the shift, not the layout: it is disabled and the result becomes
    // S_FALSE, which still counts as success.
    if (FAILED(result)) {
      s.bindShift.enabled = 0;
      result = S_FALSE;
    }
    // Once the page flow has set the lock, page tickets skip this block, and the covers,
    // capabilities and page sets read earlier stay in force.
    if (!state->jobSettingsLocked) {
      ReadJobLevel(t, state);
      result = S_OK;
    }
    // Has to come after the job-level steps, which may read the booklet capability, and before the
    // tests on duplexType below, which would otherwise miss a booklet given as an N-up type.
    s.FoldNupBookletIntoDuplex();
    bool bookletByPaper = false;
    const bool combination = state->combinationCounter && state->combinationEnabled == 1;
    if (s.duplexType == kBookletNoReduction || s.adhesiveBind == 1 || combination) {
      // An output paper twice the input already holds two pages side by side, so no half paper is
      // needed. Otherwise the ticket's reduced paper becomes the sheet.
      if (s.paper.outputIsTwiceInput) {
        state->halfSizeOutput = 0;
        bookletByPaper = s.duplexType == kBookletNoReduction;
      } else {
        state->halfSizeOutput = 1;
      }
    }
    // The flag may also come from the booklet capability or from an earlier read, since the state
    // lives for the whole job.
    if (state->halfSizeOutput == 1) {
      bookletByPaper = true;
      // A failure here replaces the result, which skips image shift and is returned after the
      // final clean-up.
      const HRESULT paper = ReadReducedOutputPaper(t, *state, &s.paper.output);
      if (FAILED(paper)) result = paper;
    }
    // The booklet is now expressed by the paper, so the composers must not treat it as one again:
    // any two-sided type becomes plain duplex and an N-up booklet goes off. Simplex stays simplex.
    if (bookletByPaper) {
      if (s.duplexType != kSimplex) s.duplexType = kDuplex;
      if (s.nup.enabled && s.nup.type == kNupBooklet) s.nup.enabled = 0;
    }
    if (SUCCEEDED(result)) {
      // The capability text starts out empty, so unless a read has stored "Printer" the shift is
      // taken from the ticket.
      if (!s.imageShiftCapability.Equals(kCapabilityPrinter)) {
        result = ReadImageShift(t, &s.imageShift);
        if (FAILED(result)) {
          s.imageShift.enabled = 0;
          result = S_FALSE;
        }
      } else {
        s.imageShift.enabled = 0;
        result = S_FALSE;
      }
    }
    // The second clean-up is needed because the steps above changed its inputs: a folded booklet
    // needs its binding side fixed, a type turned into kDuplex drops a poster, and a bind shift
    // just enabled goes off again if the binding side is Auto.
    s.NormalizeSettings();
    return result;
  });
}

}  // namespace xpslayout
