// PASS.DLL: a filter module built on the framework with no overrides, so every part goes to the
// next filter as it came (the job and document tickets are still merged on the way).
#include "filter/filter_module.h"
#include "filter/xps_filter_base.h"

namespace {

class PassFilter final : public xpsfw::XpsFilterBase {};

// {6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}
VLDR_DEFINE_GUID(CLSID_PassFilter, 0x6F1E2D3C, 0x4B5A, 0x4978, 0x86, 0x95, 0xA4, 0xB3, 0xC2, 0xD1, 0xE0, 0xF9);

}  // namespace

VLDR_XPS_FILTER_MODULE(PassFilter, CLSID_PassFilter)
