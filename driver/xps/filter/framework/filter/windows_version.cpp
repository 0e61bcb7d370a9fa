// The Windows version test of the error policy.
#include "filter/windows_version.h"

#include <win/sync.h>

namespace xpsfw {

bool IsNt6OrLaterWithoutServicePack() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return false;
  return info.dwMajorVersion >= 6 && info.szCSDVersion[0] == 0;
}

}  // namespace xpsfw
