// The paper, orientation and resolution readers of PrintTicketReader: the private features
// PageZQdmPaperSize and PageZQdmOutputPaperSize (eight integer scored properties and a device
// name each), PageZQdmPaperOrientation and JobZQdmPrintQualityResolutionForFilter.
#include "ticket/print_ticket_reader.h"

#include "core/wide_string_buffer.h"
#include "ticket/ticket_calls.h"

namespace xpsfw {
namespace {

const char16_t kInputPaper[] = u"PageZQdmPaperSize";
const char16_t kOutputPaper[] = u"PageZQdmOutputPaperSize";
const char16_t kDeviceName[] = u"ZQDevicePrintTicketName";

// The eight scored properties of a paper feature, named feature name + suffix.
struct PaperNumber {
  const char16_t* suffix;
  LONG PaperInfo::*field;
};
const PaperNumber kPaperNumbers[] = {
    {u"Width", &PaperInfo::width},
    {u"Height", &PaperInfo::height},
    {u"WidthDot", &PaperInfo::widthDots},
    {u"HeightDot", &PaperInfo::heightDots},
    {u"PrintableWidthDot", &PaperInfo::printableWidthDots},
    {u"PrintableHeightDot", &PaperInfo::printableHeightDots},
    {u"MarginDotX", &PaperInfo::marginXDots},
    {u"MarginDotY", &PaperInfo::marginYDots},
};

}  // namespace

HRESULT PrintTicketReader::ReadPaperNumbers(const char16_t* feature, PaperInfo* paper) const {
  return ticket::Guard([&]() -> HRESULT {
    HRESULT hr = S_OK;
    for (const PaperNumber& n : kPaperNumbers) {
      WideStringBuffer name(feature);
      name.Append(n.suffix);
      if (FAILED(hr = GetScoredPropertyInteger(feature, name.Text(), &(paper->*n.field)))) return hr;
    }
    return hr;
  });
}

// The device name: read and not empty, its kind is kept and its prefix removed; absent or empty,
// it becomes the empty text and *absent is set.
HRESULT PrintTicketReader::ReadDeviceName(const char16_t* feature, PaperInfo* paper, bool* absent) const {
  *absent = false;
  HRESULT hr = GetScoredPropertyValue(feature, kDeviceName, &paper->deviceName);
  if (hr == kNotFound || (SUCCEEDED(hr) && paper->deviceName.Length() == 0)) {
    *absent = true;
    return paper->deviceName.Assign(u"");
  }
  if (FAILED(hr)) return hr;
  int kind = kNamespaceKeywords;
  if (FAILED(hr = GetNamespaceKind(paper->deviceName.Get(), &kind))) return hr;
  paper->nameKind = kind;
  return StripPrefix(&paper->deviceName);
}

HRESULT PrintTicketReader::ReadInputPaper(PaperInfo* paper) const {
  if (!paper) return E_POINTER;
  HRESULT hr = ReadPaperNumbers(kInputPaper, paper);
  if (FAILED(hr)) return hr;
  paper->ComputeFarMargins();
  bool absent = false;
  if (FAILED(hr = ReadDeviceName(kInputPaper, paper, &absent))) return hr;
  return GetFeatureOption(kInputPaper, &paper->paperName);
}

HRESULT PrintTicketReader::ReadOutputPaper(PaperInfo* paper) const { return ReadOutputPaperFeature(kOutputPaper, paper); }

HRESULT PrintTicketReader::ReadOutputPaperFeature(const char16_t* feature, PaperInfo* paper) const {
  if (!paper) return E_POINTER;
  if (!feature || !*feature) return E_INVALIDARG;
  HRESULT hr = GetFeatureOption(feature, &paper->paperName);
  if (FAILED(hr)) return hr;
  bool absent = false;
  if (FAILED(hr = ReadDeviceName(feature, paper, &absent))) return hr;
  // The result is the last read's: once all eight numbers are read, a missing device name no
  // longer shows in it.
  if (FAILED(hr = ReadPaperNumbers(feature, paper))) return hr;
  paper->ComputeFarMargins();
  return hr;
}

HRESULT PrintTicketReader::GetPaperSizes(PaperInfoPair* pair) const {
  if (!pair) return E_POINTER;
  HRESULT hr = ReadInputPaper(&pair->input);
  if (FAILED(hr)) return hr;
  HRESULT r = ReadOutputPaper(&pair->output);
  pair->outputIsInput = 0;
  pair->outputIsTwiceInput = 0;
  if (pair->output.paperName.Equals(u"UsePaperSize")) {
    pair->output = pair->input;
    pair->outputIsInput = 1;
    return r;
  }
  if (pair->output.paperName.Equals(u"PaperSizeTwice")) {
    pair->output = pair->input;
    pair->outputIsTwiceInput = 1;
    return r == kNotFound ? S_OK : r;
  }
  return r;
}

HRESULT PrintTicketReader::ReadChoice(const char16_t* feature, const char16_t* const options[2], LONG* value) const {
  if (!value) return E_POINTER;
  ComBstr option;
  HRESULT hr = GetFeatureOption(feature, &option);
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < 2; ++i) {
    if (option.Equals(options[i])) {
      *value = i;
      break;
    }
  }
  return *value < 0 || *value > 1 ? E_FAIL : hr;
}

HRESULT PrintTicketReader::GetPaperOrientation(LONG* orientation) const {
  static const char16_t* const kOptions[2] = {u"Landscape", u"Portrait"};
  return ReadChoice(u"PageZQdmPaperOrientation", kOptions, orientation);
}

HRESULT PrintTicketReader::GetFilterResolution(LONG* resolution) const {
  static const char16_t* const kOptions[2] = {u"600dpi", u"1200dpi"};
  return ReadChoice(u"JobZQdmPrintQualityResolutionForFilter", kOptions, resolution);
}

}  // namespace xpsfw
