// Cell borders of the N-up sheets as one path.
#include "border_path_builder.h"

#include "core/number_text.h"

#include <algorithm>

namespace xpslayout {

// Turns the cells added one after another into a single string of line segments, with a set of
// visited edges that keeps shared borders from being drawn twice.
BorderPathBuilder::BorderPathBuilder(double x0, double y0, double cellWidth, double cellHeight, int columns, int rows)
    : x0_(x0), y0_(y0), cellWidth_(cellWidth), cellHeight_(cellHeight), columns_(columns), rows_(rows) {}

bool BorderPathBuilder::OnOuterBorder(GridPoint a, GridPoint b) const {
  return (a.first == 0 && b.first == 0) || (a.second == 0 && b.second == 0) ||
         (a.first == columns_ && b.first == columns_) || (a.second == rows_ && b.second == rows_);
}

void BorderPathBuilder::AddCell(bool drawAll, int i, int j) {
  const GridPoint walk[5] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}, {i, j}};
  for (int e = 0; e < 4; ++e) {
    const GridPoint from = walk[e], to = walk[e + 1];
    // Sorting the end points gives both directions one key: the right edge of cell 0,0 runs from
    // (1,0) to (1,1), the left edge of cell 1,0 runs back, and both are stored as (1,0), (1,1).
    const Edge edge = std::minmax(from, to);
    if (!visited_.insert(edge).second) continue;
    if (!drawAll && OnOuterBorder(from, to)) continue;
    xpsfw::NumberText x1(x0_ + from.first * cellWidth_), y1(y0_ + from.second * cellHeight_);
    xpsfw::NumberText x2(x0_ + to.first * cellWidth_), y2(y0_ + to.second * cellHeight_);
    xpsfw::WideStringBuffer piece;
    piece.Format(u"M %ws,%ws L %ws,%ws ", x1.Text(), y1.Text(), x2.Text(), y2.Text());
    path_.EnsureAllocated();
    path_.Append(piece.Text());
  }
}

}  // namespace xpslayout
