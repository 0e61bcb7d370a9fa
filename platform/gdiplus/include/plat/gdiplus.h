// The layer's controls of the GDI+ session stand-in: the number of open sessions, and a start-up
// failure that tests set in-process or hosts set through the setting GDIPLUS_STARTUP (a status
// number; 0 or unset: start-up works).
#pragma once

#include <win/gdiplus.h>

namespace plat {
// Sessions started and not yet shut down in the process.
PLATAPI int GdiplusSessionCount();
}  // namespace plat

namespace plat::testing {
// Makes every GdiplusStartup from now on fail with the status (Ok restores normal start-up).
PLATAPI void SetGdiplusStartupFailure(Gdiplus::Status status);
}  // namespace plat::testing
