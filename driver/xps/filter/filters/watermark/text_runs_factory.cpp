// The module's text runs for each page's watermark element.
#include "watermark_filter.h"

namespace xpswmk {

// No run cache on the installed fonts is linked into this module yet: every page's element fails
// to be made (E_FAIL), and the page goes on without a watermark.
std::unique_ptr<TextRuns> NewTextRuns() { return nullptr; }

}  // namespace xpswmk
