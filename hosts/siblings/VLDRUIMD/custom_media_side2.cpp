// Stand-in for VLDRUIMD.DLL, the driver's user-interface module, as far as VLDRPROC reaches it:
// GetCustomMediaSide2String gives the text that follows a custom media name on its second side.
// The text is the stand-in's setting UIMD_SIDE2 (the environment variable VLDR_UIMD_SIDE2), so
// that tests and the sample run can tell it from VLDRPROC's built-in "(Side2)"; without the
// setting it answers " (Back)". The setting UIMD_NO_SIDE2 makes the call fail without writing.
#include <plat/settings.h>
#include <win/text.h>
#include <win/types.h>

extern "C" VLDR_EXPORT BOOL WINAPI GetCustomMediaSide2String(WCHAR* buffer, DWORD size) {
  if (!buffer || size == 0 || plat::Setting("UIMD_NO_SIDE2")) return FALSE;
  const std::u16string text = win::Utf8ToUtf16(plat::SettingOr("UIMD_SIDE2", " (Back)"));
  win::StrCopy(buffer, size, text.c_str());
  return TRUE;
}
