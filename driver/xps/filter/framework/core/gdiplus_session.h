// GdiplusSession: GDI+ started for the lifetime of a filter object that needs it (the layout and
// watermark filters). A failed start-up shows only in `status`; a filter tests it for 0 (Ok)
// before it uses GDI+.
#pragma once

#include <win/gdiplus.h>

namespace xpsfw {

class GdiplusSession {
 public:
  GdiplusSession();
  virtual ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  ULONG_PTR token = 0;
  // Ok while running; GdiplusNotInitialized before start-up and after shut-down.
  Gdiplus::Status status = Gdiplus::GdiplusNotInitialized;
};

}  // namespace xpsfw
