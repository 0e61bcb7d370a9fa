// CopyPageResources: every resource part a page needs (fonts, images, profiles, dictionaries)
// attached to another page, in the source page's order.
#pragma once

#include <win/xps_parts.h>

namespace xpsfw {

// E_POINTER for a null page; otherwise the first failure of the iteration or of SetPagePart
// (the copying stops there), or S_OK.
HRESULT CopyPageResources(IFixedPage* source, IFixedPage* target);

}  // namespace xpsfw
