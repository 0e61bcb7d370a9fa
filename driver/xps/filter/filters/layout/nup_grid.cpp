// Grid sizes, order adjustment and order tables of the N-up sheets.
#include "nup_grid.h"

namespace xpslayout {
namespace {

// Works out which page belongs in which cell of an N-up sheet. The size functions look up a fixed
// table by N-in-1 type and grid orientation, AdjustOrder first turns the requested order into one
// the grid can show, and BuildOrderTable then numbers the cells for the placer and the borders.
struct GridSize {
  int portraitColumns, portraitRows, landscapeColumns, landscapeRows;
};

// GridOf indexes this with the type value itself, so the rows must stay in the order of the type
// constants.
constexpr GridSize kGrids[] = {
    {2, 1, 1, 2},  // 2in1
    {2, 2, 2, 2},  // 4in1
    {3, 2, 2, 3},  // 6in1
    {3, 3, 3, 3},  // 9in1
    {4, 4, 4, 4},  // 16in1
};

const GridSize* GridOf(const NupSettings& nup) {
  if (!nup.enabled || nup.type < kNup2in1 || nup.type > kNup16in1) return nullptr;
  return &kGrids[nup.type];
}

}  // namespace

int GridColumns(const NupSettings& nup, LONG gridOrientation) {
  const GridSize* g = GridOf(nup);
  return !g ? 0 : gridOrientation == kLandscape ? g->landscapeColumns : g->portraitColumns;
}

int GridRows(const NupSettings& nup, LONG gridOrientation) {
  const GridSize* g = GridOf(nup);
  return !g ? 0 : gridOrientation == kLandscape ? g->landscapeRows : g->portraitRows;
}

// For 2in1 the reading sense survives the change of axis: right-to-left becomes bottom-to-top on a
// landscape grid, and the reverse on a portrait one.
void AdjustOrder(NupSettings* nup, LONG gridOrientation) {
  LONG& order = nup->orderType;
  if (nup->type == kNup2in1) {
    if (gridOrientation == kPortrait) {
      if (order == kOrderBottomToTop) order = kOrderRightToLeft;
      else if (order != kOrderLeftToRight && order != kOrderRightToLeft) order = kOrderLeftToRight;
    } else if (order == kOrderLeftToRight) {
      order = kOrderTopToBottom;
    } else if (order == kOrderRightToLeft) {
      order = kOrderBottomToTop;
    } else if (order != kOrderTopToBottom && order != kOrderBottomToTop) {
      order = kOrderTopToBottom;
    }
  } else if (nup->type >= kNup4in1 && nup->type <= kNup16in1) {
    // Relies on the four straight orders having consecutive values; corner orders pass unchanged.
    if (order >= kOrderLeftToRight && order <= kOrderBottomToTop) order = kOrderUpperLeftRows;
  }
}

// For 3 columns by 2 rows, upper-left columns gives 1 3 5 / 2 4 6 and upper-right columns gives 5
// 3 1 / 6 4 2.
std::vector<int> BuildOrderTable(const NupSettings& nup, int columns, int rows) {
  std::vector<int> table;
  const int a = columns, b = rows;
  for (int r = 0; r < b; ++r) {
    for (int c = 0; c < a; ++c) {
      switch (nup.orderType) {
        case kOrderLeftToRight:
        case kOrderTopToBottom:
        case kOrderUpperLeftRows: table.push_back(a * r + c + 1); break;
        case kOrderRightToLeft:
        case kOrderUpperRightRows: table.push_back(a * (r + 1) - c); break;
        case kOrderBottomToTop:
          if (nup.type == kNup2in1) table.push_back(b - r);
          break;
        case kOrderUpperLeftColumns: table.push_back(r + 1 + c * b); break;
        case kOrderUpperRightColumns: table.push_back(b * (a - 1) + r + 1 - c * b); break;
        default: break;
      }
    }
  }
  return table;
}

}  // namespace xpslayout
