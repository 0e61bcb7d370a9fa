// Locale ids and locale information.
//
// The user's locale is the layer's setting LOCALE (a glibc locale name such as "ja_JP"), else the
// process environment as glibc reads it (LC_ALL, then the category's own variable, then LANG;
// the locale id follows LC_TELEPHONE's). A locale that Windows knows by a number gets that LCID;
// any other gets LOCALE_CUSTOM_DEFAULT.
// The answers come from glibc's locale data: the country code from LC_TELEPHONE (the
// international dialling prefix, which is what Windows gives), the measurement system from
// LC_MEASUREMENT (glibc's 1 metric / 2 US become Windows' "0" / "1").
#pragma once

#include <win/types.h>

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif

using LCTYPE = DWORD;

#define LOCALE_NEUTRAL 0x0000u
#define LOCALE_INVARIANT 0x007Fu
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_CUSTOM_DEFAULT 0x0C00u

#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define LOCALE_ICOUNTRY 0x00000005u
#define LOCALE_IMEASURE 0x0000000Du

extern "C" {
PLATAPI LCID WINAPI GetUserDefaultLCID();
// LOCALE_ICOUNTRY and LOCALE_IMEASURE. A count of 0 returns the size needed (characters with the
// terminator); a short buffer fails with ERROR_INSUFFICIENT_BUFFER; other types fail with
// ERROR_INVALID_FLAGS, unknown ids and locales without data with ERROR_INVALID_PARAMETER.
PLATAPI int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int count);
}
