// The communication context and the steps before a device call: access, the cached
// authentication capability and the conversion of the Bdc library's capability report.
#include "tessera/tsra_context.h"

#include "tessera/tessera_binding.h"

#include <win/error.h>

#include <cstring>

namespace {

struct BitText {
  DWORD bit;
  const char* text;
};

constexpr BitText kPlaceBits[] = {{1, "None"},         {2, "Server"},           {4, "Device"},
                                  {8, "MiddleServer"}, {16, "DeviceAndServer"}, {32, "DeviceAndExtServer"}};
constexpr BitText kAccountTrackBits[] = {
    {1, "None"}, {2, "AccountPassword"}, {4, "Password"}, {8, "OnWithUserAuthentication"}, {16, "UserSelection"}};

DWORD ReadU32(const BYTE* record, DWORD offset) {
  DWORD v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

template <size_t N>
const char* TextOfBit(DWORD bit, const BitText (&table)[N]) {
  for (const BitText& row : table) {
    if (row.bit == bit) return row.text;
  }
  return nullptr;
}

// Writes a text into a 32-byte field; no text leaves the field.
void SetField(BYTE* field, const char* text) {
  if (!text) return;
  std::memset(field, 0, kTsraAuthTextBytes);
  std::memcpy(field, text, std::strlen(text));
}

}  // namespace

const char* Tsra_PlaceTextOfBit(DWORD bit) { return TextOfBit(bit, kPlaceBits); }
const char* Tsra_AccountTrackTextOfBit(DWORD bit) { return TextOfBit(bit, kAccountTrackBits); }

void Tsra_InitComContext(TsraComContext* c) {
  if (!c) return;
  c->size = kTsraComContextBytes;
  c->configurationArea = c->configuration;
  c->capabilityArea = c->capability;
  c->session = &c->embeddedSession;
}

DWORD Tsra_EnsureAccess(TsraSession* s) {
  if (!s) return 0;
  if (s->accessHandle) return 1;
  s->accessHandle = Tsra_CallAccessInit(s->apiVersion, s->address, s->port, s->secure);
  // TSRAAccessInit gives a handle or 0, never a detail: a refusal leaves the empty error text.
  return s->accessHandle ? Tsra_KeepResult(s, kTsraSuccess) : Tsra_KeepResult(s, ERROR_INVALID_HANDLE);
}

DWORD Tsra_GetAuthCapabilityCached(TsraComContext* c, TsraSession* s) {
  if (!c || !s) return 0;
  if (c->capabilityKnown) {
    std::memcpy(s->authCapability, c->capability, kTsraAuthCapabilityBytes);
    return 1;
  }
  if (!Tsra_EnsureAccess(s)) return 0;
  if (!Tsra_KeepResult(s, Tsra_CallGetAuthCapability(s->accessHandle, s->authCapability))) return 0;
  std::memcpy(c->capability, s->authCapability, kTsraAuthCapabilityBytes);
  c->capabilityKnown = 1;
  return 1;
}

DWORD Tsra_SetAuthCapabilityFromRecord(TsraSession* s, const TsraComContext*, const BYTE* record) {
  if (!s || !record) return 0;
  BYTE* text = s->authCapability;
  SetField(text + kTsraAuthPlace, Tsra_PlaceTextOfBit(ReadU32(record, bdcauth::kPlace)));
  std::memcpy(text + kTsraAuthEntryCount, record + bdcauth::kEntryCount, sizeof(WORD));
  std::memcpy(text + kTsraAuthEntries, record + bdcauth::kEntries, kTsraAuthEntrySlots * kTsraAuthEntryBytes);
  SetField(text + kTsraAuthAccountTrack, Tsra_AccountTrackTextOfBit(ReadU32(record, bdcauth::kAccountTrack)));
  text[kTsraAuthPublicUser] = ReadU32(record, bdcauth::kPublicUser) == 1 ? 1 : 0;
  std::memcpy(text + kTsraAuthRenewal, record + bdcauth::kRenewal, sizeof(DWORD));
  return 1;
}

DWORD Tsra_GetAuthRenewal(const TsraSession* s) { return s ? ReadU32(s->authCapability, kTsraAuthRenewal) : 0; }
