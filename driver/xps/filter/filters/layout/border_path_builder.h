// BorderPathBuilder: the path data of the borders of an N-up sheet's cells. Each cell's four
// edges are walked from its top-left grid point (right, down, left, up); an edge is drawn once
// however many bordered cells share it, and with "Line" borders only the edges that divide
// cells are drawn, never the grid's outer border.
#pragma once

#include "core/wide_string_buffer.h"

#include <set>
#include <utility>

namespace xpslayout {

class BorderPathBuilder {
 public:
  BorderPathBuilder(double x0, double y0, double cellWidth, double cellHeight, int columns, int rows);

  // drawAll: every edge of the cell ("Frame"); otherwise only its inner edges ("Line").
  void AddCell(bool drawAll, int column, int row);
  // "M x1,y1 L x2,y2 " for each edge drawn, in sheet units; empty when none was.
  const char16_t* Path() const { return path_.Text() ? path_.Text() : u""; }
  bool Empty() const { return !path_.Text() || !*path_.Text(); }

 private:
  using GridPoint = std::pair<int, int>;  // x, y in cells
  using Edge = std::pair<GridPoint, GridPoint>;  // smaller point first

  bool OnOuterBorder(GridPoint a, GridPoint b) const;

  xpsfw::WideStringBuffer path_;
  double x0_, y0_, cellWidth_, cellHeight_;
  int columns_, rows_;
  std::set<Edge> visited_;
};

}  // namespace xpslayout
