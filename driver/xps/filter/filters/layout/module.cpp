// VLDRXLAY.DLL's entry points: the layout filter by its class identifier.
#include "filter/filter_clsids.h"
#include "filter/filter_module.h"
#include "layout_filter.h"

VLDR_XPS_FILTER_MODULE(xpslayout::LayoutXpsFilter, xpsfw::CLSID_LayoutXpsFilter)
