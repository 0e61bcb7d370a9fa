// NupComposer: 2, 4, 6, 9 or 16 source pages on one sheet. The first page added fixes the grid,
// the sheet size, the content area and the settings the sheet's ticket is built from; later
// pages only join, turned when their orientation differs from the grid's. At emission every
// page is scaled into its cell (by a NupPagePlacer, or by a placer set from outside), written
// as a canvas of the new sheet, and the cells' borders are drawn.
#pragma once

#include "layout_settings.h"
#include "nup_page_placer.h"
#include "sheet_composer.h"

#include <memory>
#include <vector>

namespace xpslayout {

class NupComposer final : public SheetComposer {
 public:
  // The grid follows the first page's orientation. Throws CXDException(E_POINTER) for a null
  // copier.
  NupComposer(const NupSettings& nup, ResourceCopier* copier, const LONG* resolution);
  // The grid follows the given orientation.
  NupComposer(const NupSettings& nup, const LONG* orientation, ResourceCopier* copier, const LONG* resolution);
  ~NupComposer() override;

  // Toggles the sheet's orientation, then turns as the base does.
  HRESULT Rotate90(int direction) override;
  // Writes the new sheet and its ticket (built from the first page's settings, over the first
  // page's ticket) and sends it.
  HRESULT EmitSheet(IXpsDocumentConsumer* consumer) override;
  int IsFull() override;
  HRESULT WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier,
                           int clipToContent) override;
  HRESULT GetTicketValues(SheetTicketValues* out) override;

  // Takes the page composer when it joins the sheet (S_OK); on a failure the caller keeps it.
  // E_FAIL when the settings are not N-up or the sheet is full.
  virtual HRESULT AddPage(SheetComposer* page, const LayoutSettings* pageSettings);
  // The placer is not owned and must outlive the composer's use.
  virtual HRESULT SetPlacer(PagePlacer* placer);
  virtual HRESULT PlacePages();

  // The border path piece (possibly empty) into text.
  HRESULT WriteBorders(std::u16string* text);

  LONG GridOrientation() const { return gridOrientation_; }
  int PageCount() const { return pageCount_; }
  // The orientation of the sheet (the first page's settings, turned with the sheet).
  LONG SheetOrientation() const { return settings_.orientation; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const NupSettings& Nup() const { return nup_; }

 private:
  std::vector<SheetComposer*> pages_;  // owned
  NupSettings nup_;
  LayoutSettings settings_;
  LONG gridOrientation_ = kPortrait;
  const LONG* resolution_;
  LONG givenOrientation_ = kPortrait;
  int useSettingsOrientation_ = 1;
  ResourceCopier* copier_;
  int pageCount_ = 0;
  int columns_ = 0, rows_ = 0;
  double firstSheetWidth_ = 0, firstSheetHeight_ = 0;
  Rect firstContentRect_{0, 0, 0, 0};
  PagePlacer* placer_ = nullptr;
  std::vector<NupSettings> pageNup_;
};

// The steps every composer that makes a new sheet part shares: a new FixedPage part named by
// the layout stem, held as the composer's page, holding the sheet header, the composer's
// content (clipped to the content area) and the sheet end. The ticket and the sending are the
// caller's.
HRESULT WriteNewSheet(SheetComposer* composer, IXpsDocumentConsumer* consumer, ResourceCopier* copier);

}  // namespace xpslayout
