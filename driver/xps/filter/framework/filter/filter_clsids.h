// The class identifiers of the filter modules. The pipeline creates each filter by its module's
// CLSID; a module answers only its own.
#pragma once

#include <win/guid.h>

namespace xpsfw {

// VLDRXLAY.DLL, the layout filter.
VLDR_DEFINE_GUID(CLSID_LayoutXpsFilter, 0xE7B35B1D, 0xE24F, 0x4E37, 0xBF, 0x9D, 0x4C, 0x93, 0x58, 0x4C, 0xE3, 0xB7);
// VLDRXWMK.DLL, the watermark filter.
VLDR_DEFINE_GUID(CLSID_WatermarkFilter, 0x2DC2E9B9, 0x543D, 0x4A2E, 0x93, 0xED, 0xDB, 0x2E, 0x93, 0x25, 0x46, 0x75);
// VLDRXBLK.DLL, the print-with-black filter.
VLDR_DEFINE_GUID(CLSID_PrintWithBlackFilter, 0x2B380614, 0xAB54, 0x4388, 0xA5, 0x65, 0x38, 0xCA, 0x09, 0x65, 0x17, 0xBB);

}  // namespace xpsfw
