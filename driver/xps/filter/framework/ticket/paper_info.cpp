// Operations of the paper records (see paper_info.h).
#include "ticket/paper_info.h"

#include "core/wide_string_buffer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace xpsfw {

// Compares, classifies and converts the measurements of one paper record. The size, dot counts and
// margins are plain fields that their readers fill in, and SwapAxes exchanges each horizontal
// value with its vertical partner so that the record stays consistent. Far margins are derived, so
// ComputeFarMargins has to run again after the fields it reads are changed.
void PaperInfo::SwapAxes() {
  std::swap(width, height);
  std::swap(widthDots, heightDots);
  std::swap(printableWidthDots, printableHeightDots);
  std::swap(marginXDots, marginYDots);
  std::swap(farMarginXDots, farMarginYDots);
}

bool PaperInfo::SameAs(const PaperInfo& other) const {
  // Two missing names count as equal; a missing name never equals a present one.
  bool sameName = paperName.Get() ? other.paperName.Equals(paperName.Get()) : !other.paperName.Get();
  return sameName && width == other.width && height == other.height;
}

bool PaperInfo::IsUserPaper() const {
  const char16_t stem[] = u"UserPaper";
  // A number or other suffix is required: "UserPaper1" qualifies, the bare stem does not.
  return FindWide(paperName.Get(), stem, 0) == 0 && paperName.Length() > WideLength(stem);
}

bool PaperInfo::IsTabPaper() const { return paperName.Equals(u"FBA4TAB") || paperName.Equals(u"FBLETTERTAB"); }

bool PaperInfo::IsValid() const {
  return paperName.Length() > 0 && (deviceName.Length() > 0 || IsTabPaper());
}

void PaperInfo::GetPrintableArea(int resolutionIndex, PrintableArea* area) const {
  if (!area || resolutionIndex < 0 || resolutionIndex > 1) return;
  const double dpi = kResolutionDpi[resolutionIndex];
  // Dots become inches, then 1/96 inch: 100 dots give 16.0 at 600 dpi and 8.0 at 1200.
  area->left = marginXDots / dpi * 96.0;
  area->top = marginYDots / dpi * 96.0;
  area->width = printableWidthDots / dpi * 96.0;
  area->height = printableHeightDots / dpi * 96.0;
}

// Ticket integers may be anything in the 32-bit range, so the difference is held to it too.
static LONG Remainder(LONG whole, LONG near, LONG printable) {
  // With the default widths, 4960 - 100 - 4760 leaves 100.
  int64_t r = static_cast<int64_t>(whole) - near - printable;
  return static_cast<LONG>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

void PaperInfo::ComputeFarMargins() {
  farMarginXDots = Remainder(widthDots, marginXDots, printableWidthDots);
  farMarginYDots = Remainder(heightDots, marginYDots, printableHeightDots);
}

}  // namespace xpsfw
