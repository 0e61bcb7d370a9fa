// SIDs: the stable mapping from a Unix uid to a SID, validation, length and text.
//
// Every user of this machine gets S-1-5-21-<d1>-<d2>-<d3>-<uid>: the NT authority, the
// "non-unique" prefix 21 of machine accounts, three fixed numbers that stand for this machine's
// domain, and the uid as relative id. The mapping never changes, so a user's hive keeps its name.
#include "sid_bytes.h"

#include <plat/identity.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/text.h>

#include <cstring>

namespace {
constexpr DWORD kDomainPart[3] = {2184215101u, 1785440226u, 3947160207u};
constexpr BYTE kNtAuthority[6] = {0, 0, 0, 0, 0, 5};

DWORD SidSize(BYTE subCount) { return 8u + 4u * subCount; }
}  // namespace

namespace plat::detail {

std::vector<BYTE> SidOfUid(uint32_t uid) {
  const DWORD subs[5] = {21u, kDomainPart[0], kDomainPart[1], kDomainPart[2], uid};
  std::vector<BYTE> out(SidSize(5));
  out[0] = SID_REVISION;
  out[1] = 5;
  std::memcpy(&out[2], kNtAuthority, 6);
  std::memcpy(&out[8], subs, sizeof subs);
  return out;
}

std::u16string SidText(const SID* sid) {
  const BYTE* a = sid->IdentifierAuthority.Value;
  std::u16string text = win::FormatString(u"S-%u-", static_cast<unsigned>(sid->Revision));
  if (a[0] || a[1]) {
    text += win::FormatString(u"0x%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
  } else {
    DWORD low = (DWORD(a[2]) << 24) | (DWORD(a[3]) << 16) | (DWORD(a[4]) << 8) | a[5];
    text += win::FormatString(u"%lu", low);
  }
  const BYTE* subs = reinterpret_cast<const BYTE*>(sid) + 8;
  for (BYTE i = 0; i < sid->SubAuthorityCount; ++i) {
    DWORD v;
    std::memcpy(&v, subs + 4 * i, 4);
    text += win::FormatString(u"-%lu", v);
  }
  return text;
}

}  // namespace plat::detail

namespace plat {

std::u16string SidTextOfUid(uint32_t uid) {
  auto bytes = detail::SidOfUid(uid);
  return detail::SidText(reinterpret_cast<const SID*>(bytes.data()));
}

bool IsSidText(std::u16string_view text) {
  if (text.size() < 5 || text.size() > 184 || text.substr(0, 4) != u"S-1-") return false;
  size_t parts = 0;
  size_t i = 4;
  while (true) {
    uint64_t v = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      v = v * 10 + (text[i] - u'0');
      if (v > 0xFFFFFFFFull || ++digits > 10) return false;
      ++i;
    }
    if (digits == 0) return false;
    ++parts;
    if (i == text.size()) break;
    if (text[i] != u'-') return false;
    ++i;
  }
  // The first part is the authority; at most 15 sub-authorities follow.
  return parts >= 1 && parts - 1 <= SID_MAX_SUB_AUTHORITIES;
}

BOOL SidToStringSid(PSID sid, LPWSTR* text) {
  if (!text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *text = nullptr;
  if (!IsValidSid(sid)) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  std::u16string t = plat::detail::SidText(static_cast<const SID*>(sid));
  auto* out = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, (t.size() + 1) * sizeof(WCHAR)));
  if (!out) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(out, t.c_str(), (t.size() + 1) * sizeof(WCHAR));
  *text = out;
  return TRUE;
}

}  // namespace plat

extern "C" {

BOOL WINAPI IsValidSid(PSID sid) {
  auto* s = static_cast<const SID*>(sid);
  return s && s->Revision == SID_REVISION && s->SubAuthorityCount <= SID_MAX_SUB_AUTHORITIES;
}

DWORD WINAPI GetLengthSid(PSID sid) {
  if (!IsValidSid(sid)) return 0;
  return SidSize(static_cast<const SID*>(sid)->SubAuthorityCount);
}

BOOL WINAPI ConvertSidToStringSidW(PSID sid, LPWSTR* text) { return plat::SidToStringSid(sid, text); }

}  // extern "C"
