// XWMKSTUB.DLL: the watermark filter with text runs that need no installed font, for tests of
// the page flow and of the shared parts through the pipeline stand-in.
#include "stub_text_runs.h"
#include "watermark_filter.h"

#include "filter/filter_clsids.h"
#include "filter/filter_module.h"

namespace {

class StubbedWatermarkFilter final : public xpswmk::WatermarkFilter {
 public:
  StubbedWatermarkFilter()
      : WatermarkFilter([] { return std::make_unique<xpswmk::testing::StubTextRuns>(); }) {}
};

}  // namespace

VLDR_XPS_FILTER_MODULE(StubbedWatermarkFilter, xpsfw::CLSID_WatermarkFilter)
