// PageComposer: one source page on its own sheet, rewritten in place through the composer's
// transform and clip; also the element of an N-up sheet's pages.
#pragma once

#include "sheet_composer.h"

namespace xpslayout {

class PageComposer final : public SheetComposer {
 public:
  PageComposer(const double* pageSize, const Rect* contentRect, IFixedPage* page);
  // A copy of the other composer's sheet size, content rectangle, visible bounds, transform and
  // page.
  explicit PageComposer(SheetComposer* other);
  ~PageComposer() override;

  // Rewrites the held page in place, writes its ticket and sends it. A failure of any step is
  // the result, and the page is then not sent.
  HRESULT EmitSheet(IXpsDocumentConsumer* consumer) override;
};

}  // namespace xpslayout
