// PosterSheetComposer: one source page enlarged over factor x factor sheets (Poster22, 33, 44).
// Each tile is a new FixedPage part holding the whole page rewritten in place, enlarged and
// shifted so that the tile's piece of the page's content area fills the sheet's content area,
// and clipped to it; with the cut line on, a dashed frame follows each tile's canvas.
#pragma once

#include "layout_settings.h"
#include "page_composer.h"
#include "sheet_composer.h"

#include <string>
#include <vector>

namespace xpslayout {

class PosterSheetComposer final : public SheetComposer {
 public:
  // Takes the source composer's sheet size, content rectangle, visible bounds, ticket flags and
  // values and page, and makes the factor x factor tiles as copies of it. Throws
  // CXDException(E_FAIL) for a factor below 1 and E_POINTER for a null source or copier.
  PosterSheetComposer(SheetComposer* source, const NupSettings& nup, ResourceCopier* copier, const LONG* resolution);
  ~PosterSheetComposer() override;

  // Writes and sends every tile, top left first, row by row. The first failure stops the
  // remaining tiles and is the result; the failed tile is not sent.
  HRESULT EmitSheet(IXpsDocumentConsumer* consumer) override;

  // Scales every tile by the factor about the content origin and moves its piece into the
  // content area; E_FAIL when there are not factor x factor tiles (nothing is changed).
  HRESULT ArrangeTiles();
  // The dashed frame inside the content area, a complete Path element.
  std::u16string CutLine() const;

  int Factor() const { return factor_; }
  const std::vector<PageComposer*>& Tiles() const { return tiles_; }

 private:
  HRESULT EmitTile(PageComposer* tile, IPrintReadStream* input, const xpsfw::Matrix2D& transform,
                   const std::u16string& cutLine, IXpsDocumentConsumer* consumer);

  ResourceCopier* copier_;
  std::vector<PageComposer*> tiles_;  // owned
  NupSettings nup_;
  const LONG* resolution_;
  int factor_ = 1;
};

}  // namespace xpslayout
