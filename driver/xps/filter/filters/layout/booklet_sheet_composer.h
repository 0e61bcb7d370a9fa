// BookletSheetComposer: one side of a booklet sheet, two cells side by side (or one above the
// other) on the job's output paper, turned by 90 degrees unless the job's N-in-1 type is a
// turned grid. The cells are filled through an inner 2in1 NupComposer whose placer, a
// TwoUpPagePlacer, fits each page into its half and opens the gutter at the fold; the side's
// order of cells follows the booklet binding and whether it is the first or second side.
#pragma once

#include "layout_settings.h"
#include "nup_composer.h"
#include "nup_page_placer.h"
#include "sheet_composer.h"

#include <memory>
#include <vector>

namespace xpslayout {

class TwoUpPagePlacer final : public PagePlacer {
 public:
  // Throws CXDException(E_INVALIDARG) when the grid is not of two cells.
  TwoUpPagePlacer(LONG gridOrientation, const double* cellPageSize, const double* sheetSize, const Rect& content,
                  const NupSettings& nup);

  // One or two pages, each scaled into its half and, with fitShift 0, moved apart by the
  // gutter; E_FAIL for another count or an order table that does not cover the grid.
  HRESULT Place(std::vector<SheetComposer*>& pages) override;

  // The gutter of the cell that the k-th page fills (0 or 1; other indexes are ignored).
  void SetCellShift(int k, double gutterShift, LONG fitShift);
  // The area of cell k inside r's larger margin, its width (two columns) or height (two rows)
  // halved and reduced by the cell's gutter unless ignoreShift or the gutter exceeds the half;
  // for another index the whole area.
  Size2 CellArea(int k, const Rect& r, int ignoreShift) const;
  double CellScale(int k, int ignoreShift) const;
  // The frame of cell k inside the content area inset by the given length; false for an index
  // that is no cell.
  bool BorderRect(int k, double inset, Rect* out) const;

 private:
  struct Cell {
    double gutterShift = 0;
    LONG fitShift = 1;
  };
  HRESULT PlaceCell(int i, int j, SheetComposer* page, int k);
  HRESULT ShiftCell(int i, int j, SheetComposer* page, int k);
  bool FirstAlongFold(int i, int j) const;

  Cell cells_[2];
  double cellWidth_, cellHeight_;
  double sheetWidth_, sheetHeight_;
  Rect content_;
  int columns_ = 0, rows_ = 0;
  std::vector<int> orderTable_;
};

class BookletSheetComposer final : public SheetComposer {
 public:
  // settings: the job's; backSide 0 for the first side of a sheet, 1 for the second. Throws
  // CXDException(E_POINTER) for a null copier.
  BookletSheetComposer(const LayoutSettings& settings, ResourceCopier* copier, LONG backSide, const LONG* resolution);
  ~BookletSheetComposer() override;

  // Writes the new sheet with its own ticket (the flags and values the flow set) and sends it
  // whatever the ticket step gave; the first failure is the result.
  HRESULT EmitSheet(IXpsDocumentConsumer* consumer) override;
  int IsFull() override;
  HRESULT WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier,
                           int clipToContent) override;
  virtual int IsAllBlank();

  // Takes the page composer when it joins the side (S_OK); E_FAIL when the side is full.
  HRESULT AddBookletPage(SheetComposer* page, const LayoutSettings* pageSettings);
  // An empty cell of the output paper's size.
  HRESULT AddBlankCell();
  // The gutter of the cell the next add fills.
  void SetCellShift(double gutterShift, LONG fitShift);

  // The booklet border piece (possibly empty).
  std::u16string BorderMarkup() const;
  NupComposer* Inner() const { return inner_.get(); }
  const double* CellPageSize() const { return cellPageSize_; }

 private:
  std::unique_ptr<NupComposer> inner_;
  LayoutSettings settings_;
  ResourceCopier* copier_;
  LONG backSide_;
  int pageCount_ = 0;
  LONG settingsOrientation_;
  const LONG* resolution_;
  int allBlank_ = 1;
  int cellHasPage_[2] = {0, 0};
  std::unique_ptr<TwoUpPagePlacer> placer_;
  double cellPageSize_[2] = {0, 0};
};

}  // namespace xpslayout
