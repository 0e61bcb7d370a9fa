// BlankPageComposer: an empty sheet of a given size, emitted on its own (blank covers and
// inserted blank sheets) or standing in an empty cell of a booklet side. Its geometry operations
// do nothing; it is always full.
#pragma once

#include "sheet_composer.h"

namespace xpslayout {

class BlankPageComposer final : public SheetComposer {
 public:
  BlankPageComposer(const double* sheetSize, const Rect* contentRect);

  // The identity: a blank sheet has no placement.
  HRESULT GetTransform(xpsfw::Matrix2D* out) override;
  HRESULT AppendTransform(const xpsfw::Matrix2D* m) override;
  HRESULT Translate(const double* dx, const double* dy) override;
  HRESULT ScaleAboutContentOrigin(const double* factor) override;
  HRESULT Rotate180() override;
  HRESULT Rotate(const double* degrees) override;
  HRESULT GetTrailingMarkup(BSTR* out) override;
  HRESULT EndPageCanvas(BSTR* out) override;
  HRESULT ClipTo(const Rect* r) override;
  // An empty cell writes nothing.
  HRESULT WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier,
                           int clipToContent) override;
  int IsFull() override;
  // A new empty FixedPage of the sheet size with the composer's own ticket, sent. A failure of
  // any step is the result (the sheet is then not sent).
  HRESULT EmitSheet(IXpsDocumentConsumer* consumer) override;
};

}  // namespace xpslayout
