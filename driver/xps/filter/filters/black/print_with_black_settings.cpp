// Reading the print-with-black settings from the merged job ticket.
#include "print_with_black_settings.h"

namespace xpsblack {
namespace {

// The order is fixed by PrintWithBlackTarget, because the index found is stored as the target:
// "TextAndGraphics" at index 1 is kTargetTextAndGraphics.
constexpr const char16_t* kTargetNames[] = {u"Text", u"TextAndGraphics", u"All"};

}  // namespace

HRESULT PrintWithBlackTicketReader::GetPrintWithBlackSettings(PrintWithBlackSettings* settings) const {
  if (!settings) return E_POINTER;
  xpsfw::ComBstr option, target;
  HRESULT hr = GetFeatureOption(kPrintWithBlackFeature, &option);
  if (SUCCEEDED(hr)) hr = GetSubFeatureOption(kPrintWithBlackFeature, kPrintWithBlackTargetFeature, &target);
  // One test covers both features, since the sub-feature is asked for only when the first read
  // succeeded and hr holds whichever result came last.
  if (hr == xpsfw::kNotFound) {
    settings->enabled = 0;
    return S_OK;
  }
  if (FAILED(hr)) return hr;
  settings->enabled = option.Equals(u"ON") ? 1 : 0;
  for (LONG i = 0; i < LONG(std::size(kTargetNames)); ++i)
    if (target.Equals(kTargetNames[i])) {
      settings->target = i;
      return S_OK;
    }
  // Reached when no name matched. The target keeps its previous value, and clearing enabled
  // overrides an option of "ON".
  settings->enabled = 0;
  return S_OK;
}

}  // namespace xpsblack
