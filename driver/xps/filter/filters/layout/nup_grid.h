// The grid of an N-up sheet: its columns and rows for the N-in-1 type and the grid orientation,
// the order adjustment the first page applies, and the order table that names the page shown in
// each cell.
#pragma once

#include "layout_settings.h"

#include <vector>

namespace xpslayout {

// Columns and rows of the type's grid; the portrait grid (orientation 1) of 2in1 and 6in1 is
// wider than high, the landscape one higher than wide. 0 when the N-in-1 setting is off or the
// type has no grid.
int GridColumns(const NupSettings& nup, LONG gridOrientation);
int GridRows(const NupSettings& nup, LONG gridOrientation);

// The order type the grid can show: a 2in1 portrait grid reads left-to-right or right-to-left,
// a 2in1 landscape grid top-to-bottom or bottom-to-top, the other grids one of the four
// corner orders.
void AdjustOrder(NupSettings* nup, LONG gridOrientation);

// The 1-based page position of each cell, row by row, for columns x rows cells. An order the
// grid cannot show gives a shorter table, which the placers refuse.
std::vector<int> BuildOrderTable(const NupSettings& nup, int columns, int rows);

}  // namespace xpslayout
