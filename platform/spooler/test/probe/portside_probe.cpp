// A port side for the spooler's tests: keeps the last job it was given in the file named by the
// setting PORTSIDE_PROBE_OUT ("queue|port|bytes"), and refuses jobs while PORTSIDE_PROBE_REFUSE is set.
#include <plat/settings.h>
#include <win/file.h>
#include <win/sync.h>
#include <win/text.h>

#include <string>

extern "C" VLDR_EXPORT BOOL WINAPI PortSide_ReceiveJob(LPCWSTR queue, LPCWSTR port, DWORD, const BYTE* data, DWORD size) {
  if (plat::Setting("PORTSIDE_PROBE_REFUSE")) return FALSE;
  const std::string out = plat::SettingOr("PORTSIDE_PROBE_OUT", "");
  std::string text = win::Utf16ToUtf8(queue) + "|" + win::Utf16ToUtf8(port) + "|";
  text.append(reinterpret_cast<const char*>(data), size);
  HANDLE f = CreateFileW(win::Utf8ToUtf16(out).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
  return TRUE;
}
