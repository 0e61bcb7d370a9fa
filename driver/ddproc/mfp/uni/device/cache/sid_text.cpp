// SID texts (sid_text.h).
#include "cache/sid_text.h"

#include "system_module.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/security.h>
#include <win/text.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kSidHeadBytes = 8;
constexpr DWORD kMaxSubAuthorities = 15;

using ConvertSidToStringSidWFn = BOOL(WINAPI*)(PSID, LPWSTR*);

DWORD Deliver(const std::u16string& text, WCHAR* buffer, DWORD* count) {
  if (*count < text.size() + 1 || !buffer) {
    *count = static_cast<DWORD>(text.size() + 1);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  *count = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

bool WellFormed(const BYTE* sid, DWORD sidBytes) {
  return sid && sidBytes >= kSidHeadBytes && sid[0] == SID_REVISION && sid[1] <= kMaxSubAuthorities &&
         kSidHeadBytes + 4u * sid[1] <= sidBytes;
}

std::u16string FormatSid(const BYTE* sid) {
  const BYTE* a = sid + 2;
  std::u16string text = u"S-1-";
  if (a[0] || a[1]) {
    text += win::FormatString(u"0x%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
  } else {
    const DWORD low = (DWORD(a[2]) << 24) | (DWORD(a[3]) << 16) | (DWORD(a[4]) << 8) | a[5];
    text += win::FormatString(u"%lu", low);
  }
  for (BYTE i = 0; i < sid[1]; ++i) {
    DWORD v;
    std::memcpy(&v, sid + kSidHeadBytes + 4u * i, sizeof v);
    text += win::FormatString(u"-%lu", v);
  }
  return text;
}

}  // namespace

DWORD Sid_FormatText(const BYTE* sid, DWORD sidBytes, WCHAR* buffer, DWORD* count) {
  if (!count) return ERROR_INVALID_PARAMETER;
  if (!WellFormed(sid, sidBytes)) return ERROR_INVALID_SID;
  return Deliver(FormatSid(sid), buffer, count);
}

DWORD Sid_ToText(const BYTE* sid, DWORD sidBytes, WCHAR* buffer, DWORD* count) {
  if (!count) return ERROR_INVALID_PARAMETER;
  if (!WellFormed(sid, sidBytes)) return ERROR_INVALID_SID;
  SystemModule advapi(u"ADVAPI32.DLL");
  if (auto convert = advapi.Get<ConvertSidToStringSidWFn>("ConvertSidToStringSidW")) {
    LPWSTR text = nullptr;
    if (convert(const_cast<BYTE*>(sid), &text) && text) {
      const std::u16string copy(text);
      LocalFree(text);
      return Deliver(copy, buffer, count);
    }
  }
  return Sid_FormatText(sid, sidBytes, buffer, count);
}

DWORD Sid_TextFromToken(HANDLE token, WCHAR* buffer, DWORD* count) {
  if (!count) return ERROR_INVALID_PARAMETER;
  DWORD needed = 0;
  if (GetTokenInformation(token, TokenUser, nullptr, 0, &needed) || needed < sizeof(TOKEN_USER)) {
    const DWORD e = GetLastError();
    return e == ERROR_SUCCESS || e == ERROR_INSUFFICIENT_BUFFER ? ERROR_INVALID_PARAMETER : e;
  }
  std::vector<BYTE> info(needed);
  if (!GetTokenInformation(token, TokenUser, info.data(), needed, &needed)) return GetLastError();
  TOKEN_USER user;
  std::memcpy(&user, info.data(), sizeof user);
  const auto* sid = static_cast<const BYTE*>(user.User.Sid);
  const BYTE* end = info.data() + info.size();
  if (sid < info.data() || sid >= end) return ERROR_INVALID_SID;
  return Sid_ToText(sid, static_cast<DWORD>(end - sid), buffer, count);
}
