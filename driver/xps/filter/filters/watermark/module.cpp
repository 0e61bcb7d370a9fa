// VLDRXWMK.DLL's entry points: the watermark filter by its class identifier.
#include "watermark_filter.h"

#include "filter/filter_clsids.h"
#include "filter/filter_module.h"

VLDR_XPS_FILTER_MODULE(xpswmk::WatermarkFilter, xpsfw::CLSID_WatermarkFilter)
