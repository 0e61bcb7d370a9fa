// The module's text runs for each page's watermark element: a run cache on the installed fonts.
#include "watermark_filter.h"

#include "text_run_cache.h"

namespace xpswmk {

std::unique_ptr<TextRuns> NewTextRuns() { return std::make_unique<TextRunCache>(); }

}  // namespace xpswmk
