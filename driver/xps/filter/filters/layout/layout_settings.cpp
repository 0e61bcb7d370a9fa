// The queries, clean-up rules and comparisons of LayoutSettings (see layout_settings.h).
#include "layout_settings.h"

#include <algorithm>
#include <utility>

namespace xpslayout {
namespace {

// Indexed directly by the type, so the entries must stay in NupType order: type 3 (9in1) gives 9.
constexpr int kPagesPerSheet[] = {2, 4, 6, 9, 16};  // N-up types 0..4
constexpr int kPosterFactor[] = {2, 3, 4};          // poster types 5..7

bool IsLeftOrRight(LONG booklet) { return booklet == kBookletLeft || booklet == kBookletRight; }

// A cover in mode PrintDuplex cannot be printed on a one-sided job.
void DropDuplexCover(CoverSettings* cover) {
  if (cover->mode == kCoverPrintDuplex) cover->enabled = 0;
}

void DropNupBooklet(NupSettings* nup) {
  if (nup->enabled && nup->type == kNupBooklet) nup->enabled = 0;
}

}  // namespace

bool NupSettings::IsNup() const { return enabled && type >= kNup2in1 && type <= kNup16in1; }
bool NupSettings::IsPoster() const { return enabled && type >= kNupPoster22 && type <= kNupPoster44; }
bool NupSettings::IsRotatedGrid() const { return enabled && (type == kNup2in1 || type == kNup6in1); }

// The IsNup check also guards the index: poster type 5 would read past the five entries.
int NupSettings::PagesPerSheet() const { return IsNup() ? kPagesPerSheet[type] : 0; }

int NupSettings::EffectiveOrder() const {
  if (type == kNup2in1 && orderType == kOrderTopToBottom) return kOrderLeftToRight;
  if (type == kNup2in1 && orderType == kOrderBottomToTop) return kOrderRightToLeft;
  return orderType;
}

// The range test keeps the index within 0..2: type 6 gives kPosterFactor[1], a factor of 3.
int NupSettings::PosterFactor() const {
  return type >= kNupPoster22 && type <= kNupPoster44 ? kPosterFactor[type - kNupPoster22] : 1;
}

void BindingEdge::Mirror() {
  switch (side) {
    case kSideLeft: side = kSideRight; break;
    case kSideRight: side = kSideLeft; break;
    case kSideTop: side = kSideBottom; break;
    case kSideBottom: side = kSideTop; break;
    default: break;
  }
}

HRESULT LayoutSettings::CopyFrom(const LayoutSettings& other) {
  if (this == &other) return S_OK;
  *this = other;
  // After the assignment, a text that is null here but not in the source is a failed copy; null on
  // both sides is no error. A ComBstr added to the record needs a pair here, or its failed copy
  // goes unreported.
  const std::pair<const xpsfw::ComBstr*, const xpsfw::ComBstr*> texts[] = {
      {&other.paper.input.paperName, &paper.input.paperName},   {&other.paper.input.deviceName, &paper.input.deviceName},
      {&other.paper.output.paperName, &paper.output.paperName}, {&other.paper.output.deviceName, &paper.output.deviceName},
      {&other.inputTray.deviceName, &inputTray.deviceName},     {&other.frontCover.deviceName, &frontCover.deviceName},
      {&other.backCover.deviceName, &backCover.deviceName},     {&other.bookletCapability, &bookletCapability},
      {&other.imageShiftCapability, &imageShiftCapability},
  };
  for (const auto& [from, to] : texts)
    if (from->Get() && !to->Get()) return E_OUTOFMEMORY;
  return S_OK;
}

void LayoutSettings::FoldNupBookletIntoDuplex() {
  // Only plain duplex folds; on a simplex job NormalizeSettings drops the N-up booklet instead.
  // Switching N-up off last means a second call finds nothing left to fold.
  if (duplexType == kDuplex && nup.enabled && nup.type == kNupBooklet) {
    duplexType = kBooklet;
    bookletBinding = nup.bookletBindingType;
    bookletBorder = nup.bookletBorder;
    nup.enabled = 0;
  }
}

void LayoutSettings::FixBookletBinding() {
  // The fold runs across the pages' long side: on a turned grid the pair of sides swaps.
  const bool portrait = orientation == kPortrait;
  // Plain portrait needs Left or Right, while portrait 2in1 needs Top or Bottom, so there Left (0)
  // becomes Top (2). A side already in the right pair is kept: Right stays Right on plain
  // portrait.
  const bool needsLeftRight = nup.IsRotatedGrid() ? !portrait : portrait;
  if (needsLeftRight && !IsLeftOrRight(bookletBinding)) bookletBinding = kBookletLeft;
  if (!needsLeftRight && IsLeftOrRight(bookletBinding)) bookletBinding = kBookletTop;
}

// Relies on both enums listing their sides in the same order, one apart because BindingSide starts
// with Auto: Bottom is 3 in one and 4 in the other.
void LayoutSettings::BindingFromBookletBinding() { bindingForFilter.side = bookletBinding + 1; }

void LayoutSettings::NormalizeSettings() {
  // The side is corrected before it is copied, and both come before the Auto test below: a booklet
  // handled here has a real side by then and so keeps its bind shift.
  if (duplexType == kBooklet && !bookletCapability.Equals(kCapabilityPrinter)) {
    FixBookletBinding();
    BindingFromBookletBinding();
  }
  if (bindingForFilter.side == kSideAuto) bindShift.enabled = 0;
  switch (duplexType) {
    case kSimplex:
      DropDuplexCover(&frontCover);
      DropDuplexCover(&backCover);
      DropNupBooklet(&nup);
      return;
    case kDuplex:
      if (nup.IsPoster()) nup.enabled = 0;
      return;
    case kBookletNoReduction:
      DropNupBooklet(&nup);
      break;
    case kBooklet:
      break;
    default:
      return;
  }
  // A booklet's covers come in pairs: the missing one is a blank sheet on the other's tray.
  if (frontCover.enabled && !backCover.enabled) {
    backCover.enabled = 1;
    backCover.mode = kCoverBlank;
    backCover.trayIndex = frontCover.trayIndex;
  } else if (backCover.enabled && !frontCover.enabled) {
    frontCover.enabled = 1;
    frontCover.mode = kCoverBlank;
    frontCover.trayIndex = backCover.trayIndex;
  } else if (frontCover.enabled && backCover.enabled) {
    // With both covers on, each keeps its mode but the front cover's tray wins.
    backCover.trayIndex = frontCover.trayIndex;
  }
}

int LayoutSettings::DiffersInMedia(const LayoutSettings& other) const {
  const bool same = inputTray.index == other.inputTray.index && outputTray == other.outputTray &&
                    mediaType == other.mediaType && paper.output.SameAs(other.paper.output);
  return same ? 0 : 1;
}

int LayoutSettings::DiffersInMediaOrDuplex(const LayoutSettings& other) const {
  return DiffersInMedia(other) == 0 && duplexType == other.duplexType ? 0 : 1;
}

int LayoutSettings::DiffersForSheet(const LayoutSettings& other) const {
  // Two records with N-up off match whatever type and order they still hold. With it on, 2in1
  // left-to-right matches 2in1 top-to-bottom through EffectiveOrder.
  const bool nupMatch = (!nup.enabled && !other.nup.enabled) ||
                        (nup.enabled && other.nup.enabled && nup.type == other.nup.type &&
                         nup.EffectiveOrder() == other.nup.EffectiveOrder());
  const bool bindingMatch =
      bindingForFilter.side == other.bindingForFilter.side || binding.side == other.binding.side;
  return nupMatch && DiffersInMediaOrDuplex(other) == 0 && bindingMatch ? 0 : 1;
}

double FitScale(Size2 page, Size2 sheet, Size2 margins, int columns, int rows) {
  // Example: a 100 x 200 page, 2 columns and 1 row, on a 400 x 300 sheet with margins 10 and 5. m
  // is 10, across is 380 / 200 = 1.9, down is 280 / 200 = 1.4, and the result is 1.4.
  const double m = std::max(margins.width, margins.height);
  const double across = (sheet.width - 2 * m) / (page.width * columns);
  const double down = (sheet.height - 2 * m) / (page.height * rows);
  return std::min(across, down);
}

}  // namespace xpslayout
