// VLDRXBLK.DLL's entry points: the print-with-black filter by its class identifier.
#include "print_with_black_filter.h"

#include "filter/filter_clsids.h"
#include "filter/filter_module.h"

VLDR_XPS_FILTER_MODULE(xpsblack::PrintWithBlackFilter, xpsfw::CLSID_PrintWithBlackFilter)
