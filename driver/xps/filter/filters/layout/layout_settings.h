// LayoutSettings: the one record into which the layout filter reads its decisions from the merged
// job, document and page print tickets (paper, orientation, N-in-1 and poster, trays, media,
// duplex and booklet, bindings, shifts, covers, adhesive binding, device capabilities), with the
// queries and clean-up rules that the page flow and the sheet composers apply to it.
//
// The record owns its texts: copies duplicate them. A read updates only the fields it names, so
// a field a sparse ticket leaves untouched keeps what the record held before.
#pragma once

#include "core/com_bstr.h"
#include "ticket/paper_info.h"

#include <win/types.h>

namespace xpslayout {

enum NupType : LONG {
  kNup2in1 = 0,
  kNup4in1 = 1,
  kNup6in1 = 2,
  kNup9in1 = 3,
  kNup16in1 = 4,
  kNupPoster22 = 5,
  kNupPoster33 = 6,
  kNupPoster44 = 7,
  kNupBooklet = 8,
};

enum NupOrder : LONG {
  kOrderLeftToRight = 0,
  kOrderRightToLeft = 1,
  kOrderTopToBottom = 2,
  kOrderBottomToTop = 3,
  kOrderUpperLeftRows = 4,
  kOrderUpperLeftColumns = 5,
  kOrderUpperRightRows = 6,
  kOrderUpperRightColumns = 7,
};

enum DuplexType : LONG { kSimplex = 0, kDuplex = 1, kBooklet = 2, kBookletNoReduction = 3 };
enum Orientation : LONG { kLandscape = 0, kPortrait = 1 };
enum BookletBindingType : LONG { kBookletLeft = 0, kBookletRight = 1, kBookletTop = 2, kBookletBottom = 3 };
enum BindingSide : LONG { kSideAuto = 0, kSideLeft = 1, kSideRight = 2, kSideTop = 3, kSideBottom = 4 };
enum EdgeKind : LONG { kEdgePlain = 0, kEdgeLong = 1, kEdgeShort = 2 };
enum CoverMode : LONG { kCoverBlank = 0, kCoverPrintSimplex = 1, kCoverPrintDuplex = 2 };
enum BindShiftMode : LONG { kBindShiftAuto = 0, kBindShiftParallel = 1 };

// Longest bind shift in the ticket's units; longer and negative lengths are held to 0..this.
inline constexpr LONG kMaxBindShiftLength = 1960;

// The text of the capability properties that says the device does a function itself.
inline constexpr char16_t kCapabilityPrinter[] = u"Printer";

struct NupSettings {
  LONG enabled = 0;
  LONG type = kNup2in1;
  LONG orderType = kOrderLeftToRight;
  LONG border = 0;
  LONG borderType = 0;  // 0 Frame, 1 Line
  LONG posterMarginLine = 0;
  LONG bookletBindingType = kBookletLeft;
  LONG bookletBorder = 0;

  // 2, 4, 6, 9, 16 for an enabled N-up type, else 0.
  int PagesPerSheet() const;
  // The order as the grid uses it: "2in1" has one row, so top-to-bottom reads as left-to-right
  // and bottom-to-top as right-to-left.
  int EffectiveOrder() const;
  // 2, 3, 4 for the poster types (enabled or not), else 1.
  int PosterFactor() const;
  bool IsNup() const;
  bool IsPoster() const;
  // Enabled 2in1 or 6in1: the pages stand turned by 90 degrees on the sheet.
  bool IsRotatedGrid() const;
};

struct TraySelection {
  LONG index = 0;
  LONG nameKind = 1;     // namespace kind of the device name
  xpsfw::ComBstr deviceName;  // without its prefix; empty when the ticket has none
};

struct BindingEdge {
  LONG side = kSideAuto;
  LONG edgeKind = kEdgePlain;
  // Left <-> Right, Top <-> Bottom; Auto stays.
  void Mirror();
};

struct BindShiftSettings {
  LONG enabled = 0;
  LONG sameLength = 0;
  LONG frontLength = 0;
  LONG backLength = 0;
  LONG mode = kBindShiftAuto;
};

// Lengths in thousandths of an inch.
struct ImageShiftSettings {
  LONG enabled = 0;
  LONG frontHorizontal = 0;
  LONG frontVertical = 0;
  LONG backHorizontal = 0;
  LONG backVertical = 0;
};

struct CoverSettings {
  LONG enabled = 0;
  LONG mode = kCoverBlank;
  LONG trayIndex = 0;  // index in the tray list
  LONG nameKind = 0;
  xpsfw::ComBstr deviceName;
};

struct LayoutSettings {
  xpsfw::PaperInfoPair paper;
  LONG orientation = kPortrait;
  LONG scalingManual = 0;
  LONG scalingPercent = 0;
  NupSettings nup;
  TraySelection inputTray;
  LONG outputTray = 0;
  LONG rotate180 = 0;
  LONG mediaType = 0;
  LONG duplexType = kSimplex;
  LONG bookletBinding = kBookletLeft;  // of duplex type Booklet
  LONG bookletBorder = 0;
  BindingEdge bindingForFilter;
  BindingEdge binding;
  BindShiftSettings bindShift;
  ImageShiftSettings imageShift;
  CoverSettings frontCover;
  CoverSettings backCover;
  LONG adhesiveBind = 0;
  xpsfw::ComBstr bookletCapability{xpsfw::ComBstr::AllocatedEmpty{}};
  xpsfw::ComBstr imageShiftCapability{xpsfw::ComBstr::AllocatedEmpty{}};

  // Assignment that reports a text that could not be copied (E_OUTOFMEMORY; the record then
  // holds the other's values with that text empty). Plain copies cannot report it.
  HRESULT CopyFrom(const LayoutSettings& other);

  // The clean-up rules, in the order the reader applies them (see the definitions).
  void NormalizeSettings();
  void FoldNupBookletIntoDuplex();
  void FixBookletBinding();
  void BindingFromBookletBinding();

  // 0 when this record and the other agree in the sense of the comparison, 1 otherwise.
  // Media: input tray, output tray, media type and output paper (PaperInfo::SameAs).
  int DiffersInMedia(const LayoutSettings& other) const;
  // Media and duplex type.
  int DiffersInMediaOrDuplex(const LayoutSettings& other) const;
  // Whether a page may join the other's sheet: the same N-in-1 (both off, or the same type and
  // effective order), the same media and duplex, and the same filter binding side or the same
  // binding side.
  int DiffersForSheet(const LayoutSettings& other) const;
};

struct Size2 {
  double width, height;
};

// The scale that fits columns x rows pages of the page size on the sheet inside the larger of
// the two margins on every side: the smaller of the two axes' ratios. Sizes and the grid are
// positive (the reader refuses papers that are not).
double FitScale(Size2 page, Size2 sheet, Size2 margins, int columns, int rows);

}  // namespace xpslayout
