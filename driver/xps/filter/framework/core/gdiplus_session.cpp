// GdiplusSession: version-1 start-up with the background thread and external codecs left on, and
// shut-down only of a session that started.
#include "core/gdiplus_session.h"

namespace xpsfw {

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
  status = Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

GdiplusSession::~GdiplusSession() {
  if (status == Gdiplus::Ok) Gdiplus::GdiplusShutdown(token);
  token = 0;
  status = Gdiplus::GdiplusNotInitialized;
}

}  // namespace xpsfw
