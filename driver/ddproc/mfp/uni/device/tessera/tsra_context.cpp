// The communication context and the steps before a device call: access, the cached
// authentication capability and the conversion of the Bdc library's capability report.
#include "tessera/tsra_context.h"

#include "auth/user_auth_settings.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "cache/renewal.h"
#include "model_info.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_language.h"
#include "text/key_text.h"
#include "vendor_name.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>

namespace {

struct BitText {
  DWORD bit;
  const char* text;
};

// Rows are matched by equality, not by testing bits, so a value with two bits set, such as 3,
// finds no text. SetField copies a text without checking its length, so every text must be shorter
// than the field.
constexpr BitText kPlaceBits[] = {{1, "None"},         {2, "Server"},           {4, "Device"},
                                  {8, "MiddleServer"}, {16, "DeviceAndServer"}, {32, "DeviceAndExtServer"}};
constexpr BitText kAccountTrackBits[] = {
    {1, "None"}, {2, "AccountPassword"}, {4, "Password"}, {8, "OnWithUserAuthentication"}, {16, "UserSelection"}};

// Goes through memcpy because a field in a byte record need not be aligned for a DWORD. The bytes
// are taken in the machine's own order.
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
  // Cleared first so that a shorter text leaves no tail: "None" written over "DeviceAndServer"
  // would otherwise be followed by old characters. The clearing also supplies the terminator,
  // which strlen does not count.
  std::memset(field, 0, kTsraAuthTextBytes);
  std::memcpy(field, text, std::strlen(text));
}

WORD ReadU16(const BYTE* record, DWORD offset) {
  WORD v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

// The device address into the session's field; false (nothing written) when it does not fit.
bool SetAddress(TsraSession* s, const char* address) {
  if (!address) return false;
  // The bounded count never looks past kTsraAddressBytes characters. A length equal to the field
  // size is refused too, since one byte must remain for the terminator.
  const size_t length = win::StrLenBounded(address, kTsraAddressBytes);
  if (length >= kTsraAddressBytes) return false;
  std::memset(s->address, 0, sizeof s->address);
  std::memcpy(s->address, address, length);
  return true;
}

// The two settings blocks of a configuration record into the session's record and its copies.
void TakeSettingsBlocks(TsraSession* s, const BYTE* configuration) {
  // The settings exist twice in a session, inside the configuration record and as separate fields,
  // and both must change together. The port and secure flag are left alone, so a refresh cannot
  // alter how the device is reached.
  std::memcpy(s->configuration + kTsraConfigSettings, configuration + kTsraConfigSettings, sizeof s->settings);
  std::memcpy(s->configuration + kTsraConfigSettings2, configuration + kTsraConfigSettings2, sizeof s->settings2);
  std::memcpy(s->settings, configuration + kTsraConfigSettings, sizeof s->settings);
  std::memcpy(s->settings2, configuration + kTsraConfigSettings2, sizeof s->settings2);
}

// A whole configuration record: the record, its port and secure flag, and its settings blocks.
void TakeConfiguration(TsraSession* s, const BYTE* configuration) {
  // The source must not be the session's own record, as memcpy does not allow overlapping ranges.
  std::memcpy(s->configuration, configuration, kTsraConfigurationBytes);
  s->port = ReadU16(configuration, kTsraConfigPort);
  s->secure = configuration[kTsraConfigSecure];
  TakeSettingsBlocks(s, configuration);
}

// A new session for the version and address; null (nothing left) when either cannot be taken.
TsraSession* NewSession(double apiVersion, const char* address) {
  TsraSession* s = Tsra_CreateSession();
  if (!s) return nullptr;
  s->apiVersion = apiVersion;
  if (SetAddress(s, address)) return s;
  Tsra_FreeSession(s);
  return nullptr;
}

template <typename Call>
DWORD WithAccess(TsraSession* s, Call call) {
  // The order of the tests is the rule: no session means no access attempt, and no access means no
  // call. Any nonzero answer becomes 1. After a refusal the session holds the result that
  // Tsra_EnsureAccess recorded.
  return s && Tsra_EnsureAccess(s) && call() ? 1 : 0;
}

}  // namespace

const char* Tsra_PlaceTextOfBit(DWORD bit) { return TextOfBit(bit, kPlaceBits); }
const char* Tsra_AccountTrackTextOfBit(DWORD bit) { return TextOfBit(bit, kAccountTrackBits); }

// Expects a zeroed block, since the known flags and liveSession are not written here. The area
// pointers point into the same block, so a context copied byte by byte would still refer to the
// old one. Null is accepted, which lets TSRACom_Create pass on a failed allocation.
void Tsra_InitComContext(TsraComContext* c) {
  if (!c) return;
  c->size = kTsraComContextBytes;
  c->configurationArea = c->configuration;
  c->capabilityArea = c->capability;
  c->session = &c->embeddedSession;
}

DWORD Tsra_EnsureAccess(TsraSession* s) {
  if (!s) return 0;
  // A handle already held counts as access without asking the device, and the session's earlier
  // result is left as it was.
  if (s->accessHandle) return 1;
  s->accessHandle = Tsra_CallAccessInit(s->apiVersion, s->address, s->port, s->secure);
  // TSRAAccessInit gives a handle or 0, never a detail: a refusal leaves the empty error text.
  return s->accessHandle ? Tsra_KeepResult(s, kTsraSuccess) : Tsra_KeepResult(s, ERROR_INVALID_HANDLE);
}

DWORD Tsra_GetAuthCapabilityCached(TsraComContext* c, TsraSession* s) {
  if (!c || !s) return 0;
  if (c->capabilityKnown) {
    // The cached answer needs neither an access handle nor a device call, and it does not touch
    // the session's result.
    std::memcpy(s->authCapability, c->capability, kTsraAuthCapabilityBytes);
    return 1;
  }
  if (!Tsra_EnsureAccess(s)) return 0;
  if (!Tsra_KeepResult(s, Tsra_CallGetAuthCapability(s->accessHandle, s->authCapability))) return 0;
  // Reached only after a successful call, so a failure never marks the context as known and the
  // next request asks again.
  std::memcpy(c->capability, s->authCapability, kTsraAuthCapabilityBytes);
  c->capabilityKnown = 1;
  return 1;
}

// Translates a binary report into the text layout that the session uses, so later code can read
// either source alike. An unknown place or account-track bit keeps the earlier text, while the
// entries, their count, the public-user byte and the renewal value are always overwritten.
DWORD Tsra_SetAuthCapabilityFromRecord(TsraSession* s, const TsraComContext*, const BYTE* record) {
  if (!s || !record) return 0;
  BYTE* text = s->authCapability;
  SetField(text + kTsraAuthPlace, Tsra_PlaceTextOfBit(ReadU32(record, bdcauth::kPlace)));
  std::memcpy(text + kTsraAuthEntryCount, record + bdcauth::kEntryCount, sizeof(WORD));
  std::memcpy(text + kTsraAuthEntries, record + bdcauth::kEntries, kTsraAuthEntrySlots * kTsraAuthEntryBytes);
  SetField(text + kTsraAuthAccountTrack, Tsra_AccountTrackTextOfBit(ReadU32(record, bdcauth::kAccountTrack)));
  // Only the exact value 1 counts as set; 2, for example, is stored as 0.
  text[kTsraAuthPublicUser] = ReadU32(record, bdcauth::kPublicUser) == 1 ? 1 : 0;
  std::memcpy(text + kTsraAuthRenewal, record + bdcauth::kRenewal, sizeof(DWORD));
  return 1;
}

DWORD Tsra_GetAuthRenewal(const TsraSession* s) { return s ? ReadU32(s->authCapability, kTsraAuthRenewal) : 0; }

extern "C" VLDR_EXPORT TsraComContext* WINAPI TSRACom_Create() {
  auto* context = static_cast<TsraComContext*>(GlobalAlloc(GPTR, sizeof(TsraComContext)));
  Tsra_InitComContext(context);
  return context;
}

extern "C" VLDR_EXPORT LONG WINAPI TSRACom_Delete(TsraComContext* context) {
  if (!context) return 0;
  // A session a back end kept for the next call holds an access handle and perhaps a login at
  // the device; after the block goes nobody could end them.
  if (context->liveSession && context->session && context->session != &context->embeddedSession)
    Tsra_FreeSession(context->session);
  // Comes last because the session pointer is read from this block. The embedded session lies
  // inside it and goes with it, so it must not be freed on its own.
  GlobalFree(context);
  return 1;
}

TsraSession* Tsra_OpenStoredSession(double apiVersion, TsraComContext* context, const char* address) {
  // With a known configuration the session is assembled from the context and the device is not
  // asked. The result is null if the address does not fit the field.
  if (context && context->configurationKnown) {
    TsraSession* s = NewSession(apiVersion, address);
    if (s) TakeConfiguration(s, context->configuration);
    return s;
  }
  TsraSession* s = Tsra_CreateSession();
  if (!s) return nullptr;
  s->apiVersion = apiVersion;
  // The first session for a context connects with the default port and no secure flag. On failure
  // the session is freed, so the caller gets null and no error detail, and the context remains
  // unknown.
  if (!Tsra_Connect(s, address, kTsraDefaultPort, 0)) {
    Tsra_FreeSession(s);
    return nullptr;
  }
  // The context is optional. Without one the session is still returned, but nothing is kept and
  // the next call connects again.
  if (context) {
    std::memcpy(context->configuration, s->configuration, kTsraConfigurationBytes);
    context->configurationKnown = 1;
  }
  return s;
}

DWORD Tsra_GetEncryptionSettingForDriver(TsraSession* s, void* record, DWORD size) {
  return WithAccess(s, [&] { return Tsra_QueryEncryptionSettingForDriver(s, record, size); });
}

DWORD Tsra_GetPermanentSettingForDriver(TsraSession* s, DWORD value, void* record) {
  return WithAccess(s, [&] { return Tsra_QueryPermanentSettingForDriver(s, value, record); });
}

DWORD Tsra_GetFileInfoForDriver(TsraSession* s, DWORD value, void* record) {
  return WithAccess(s, [&] { return Tsra_QueryFileInfoForDriver(s, value, record); });
}

DWORD Tsra_GetSingleSignOnInfo(TsraSession* s, void* first, void* second, void* third) {
  return WithAccess(s, [&] { return Tsra_QuerySingleSignOnInfo(s, first, second, third); });
}

TsraSession* Tsra_CreateSessionFromConfig(double apiVersion, TsraComContext* context, const char* address,
                                          const BYTE* bdcConfiguration) {
  if (!context) return nullptr;
  const bool known = context->configurationKnown != 0;
  // Exactly one source is allowed. Known without a report, or a report without known, goes on;
  // both together or neither returns null.
  if (known == (bdcConfiguration != nullptr)) return nullptr;
  TsraSession* s = NewSession(apiVersion, address);
  if (!s) return nullptr;
  if (known) {
    TakeConfiguration(s, context->configuration);
    return s;
  }
  s->port = ReadU16(bdcConfiguration, bdcconf::kPort);
  // Only secure kind 1 turns the flag on; any other value gives 0.
  s->secure = ReadU32(bdcConfiguration, bdcconf::kSecureKind) == 1 ? 1 : 0;
  // The configuration the context keeps names the port and secure flag the report gave, so that
  // a later session taken from the context reaches the device the same way.
  std::memcpy(s->configuration + kTsraConfigPort, &s->port, sizeof s->port);
  s->configuration[kTsraConfigSecure] = s->secure;
  // Copied after the port and secure flag are in the record, and before the context is marked
  // known, so the flag never announces an incomplete configuration.
  std::memcpy(context->configuration, s->configuration, kTsraConfigurationBytes);
  context->configurationKnown = 1;
  return s;
}

DWORD Tsra_IsServerAuthentication(const TsraSession* s) {
  if (!s) return 0;
  // Two codes mean that a server takes part: 2, which the capability text "Server" stands for, and
  // 5 for "DeviceAndServer".
  const DWORD place = Tsra_GetAuthPlaceCode(s);
  return place == 2 || place == 5 ? 1 : 0;
}

TsraSession* Tsra_OpenDeviceSession(const TsraDeviceSessionRequest& r) {
  TsraComContext* context = r.context;
  if (!context || (!context->configurationKnown && !r.bdcConfiguration)) return nullptr;
  // The report is dropped when the context already has a configuration, because
  // Tsra_CreateSessionFromConfig refuses two sources. What the context knows therefore wins over
  // the report.
  TsraSession* s = Tsra_CreateSessionFromConfig(r.apiVersion, context, r.address,
                                                context->configurationKnown ? nullptr : r.bdcConfiguration);
  if (!s) return nullptr;
  // Must come before the refresh, which reads the authentication place from the session to decide
  // whether a server is involved.
  if (r.bdcAuthCapability) Tsra_SetAuthCapabilityFromRecord(s, context, r.bdcAuthCapability);
  if (r.refresh == 1 && r.bdcAuthCapability) Tsra_RefreshServerSettings(s, r);
  return s;
}

void Tsra_RefreshServerSettings(TsraSession* s, const TsraDeviceSessionRequest& r) {
  TsraComContext* context = r.context;
  if (!s || !context || !Tsra_IsVersion5(r.apiVersion) || !Tsra_IsServerAuthentication(s)) return;
  const DevCacheNames names{VendorDisplayName, r.printerName, r.driverName};
  // One condition governs both directions: when the renewal state says to ask the device, the
  // cache is neither read nor written.
  const bool cacheUsable = r.useRenewal == 1 && !Renewal_MustAskDevice(kItemConfiguration, r.states);
  BYTE configuration[kTsraConfigurationBytes] = {};
  if (cacheUsable && DevCache_ReadFixed(names, kItemConfiguration, configuration)) {
    TakeSettingsBlocks(s, configuration);
  } else if (Tsra_KeepResult(s, Tsra_CallConfigurationCheck(r.apiVersion, r.address, configuration))) {
    // Only a device answer that was accepted reaches the cache, and only if the cache was usable
    // but had no record.
    if (cacheUsable) DevCache_WriteFixed(names, kItemConfiguration, configuration);
    TakeSettingsBlocks(s, configuration);
  }
  // Runs whichever way the settings were obtained. If the device call failed, settings2 still
  // holds what the session had before.
  Usr_WriteSsoHostName(r.printer, VendorDisplayName, reinterpret_cast<const char*>(s->settings2),
                       kTsraConfigHostNameBytes);

  // Follows the settings update, so sessions later taken from the context see the new blocks and
  // not the ones copied at creation.
  std::memcpy(context->configuration, s->configuration, kTsraConfigurationBytes);
  TsraSession* live = context->liveSession ? context->session : nullptr;
  // Skips the session just updated and the embedded one. A separate live session takes the whole
  // record, including port and secure flag, and so stays in step with the context.
  if (live && live != s && live != &context->embeddedSession) TakeConfiguration(live, context->configuration);
}

void Tsra_BuildLanguageTag(WORD langId, char16_t* tag, size_t capacity) {
  if (!tag || capacity == 0) return;
  if (const char16_t* known = Lang_TagFromLangId(langId)) {
    win::StrCopy(tag, capacity, known);
    return;
  }
  char digits[8];
  // A WORD has at most four hexadecimal digits, so digits and terminator fit easily in eight
  // bytes.
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(langId));
  size_t i = 0;
  // i + 1 < capacity keeps one place for the terminator: with a capacity of 3, "0ABC" stops after
  // "0A". With a capacity of 1 the loop copies nothing and the tag is empty.
  for (; digits[i] && i + 1 < capacity; ++i) tag[i] = static_cast<char16_t>(digits[i]);
  tag[i] = 0;
}

const char16_t* Tsra_GetLanguageTag() {
  // Before attach there is no model to take the id from; nothing is kept then.
  if (!g_ModelInfo) return u"";
  struct Tag {
    char16_t text[kTsraLanguageTagChars] = {};
    // Runs at the first call that finds a model, and takes the low 16 bits of its country code.
    // Later changes to the model have no effect on the text.
    Tag() { Tsra_BuildLanguageTag(static_cast<WORD>(g_ModelInfo->CountryCode), text, kTsraLanguageTagChars); }
  };
  // The language guarantees that one thread constructs a local static while others wait. The null
  // test above still runs on every call, so without a model the answer is empty even after the tag
  // was built.
  static const Tag tag;  // built once, and whole before any thread reads it
  return tag.text;
}
