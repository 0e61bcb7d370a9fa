// The printer view's bitmaps as VLDRPROC's own resources: drawn at build time by
// tools/viewbitmaps and embedded in the module, registered under its instance when it loads.
#pragma once

#include <win/types.h>

void View_RegisterBitmaps(HINSTANCE self);
