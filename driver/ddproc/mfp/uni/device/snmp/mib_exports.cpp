// The MIB exports of VLDRPROC: the request tables, and the requests that learn from the printer
// which options it has, how full its supplies are and which overlay forms and colour profiles
// it stores. Each request checks the SNMP slots and its arguments, opens its own session, asks
// one identifier per GetRequest and closes the session on every path.
#include "mib_exports.h"

#include "mib_requests.h"
#include "snmp_binding.h"

#include "model_info.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kMaxTableRows = 32767;
constexpr LONG kDeviceLinkKind = 4;  // the profile kind of a device-link profile

// The first argument check every request shares: 0 when the slots are not bound (last error
// untouched), 87 for a missing agent or array.
bool Usable(const void* agent, bool arrayOk = true) {
  if (!Snmp_IsBound()) return false;
  if (!agent || !arrayOk) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

void CopyField(char* dest, size_t size, const char* text) {
  std::memset(dest, 0, size);
  win::StrCopy(dest, size, text);
}

const OptionFeatureRecord* FindFeature(const char* name) {
  const OptionRequestTable& t = Mib_OptionTable();
  for (DWORD i = 0; i < t.count; ++i)
    if (win::FieldEqualNoCase(name, 32, t.features[i].name, 32)) return &t.features[i];
  return nullptr;
}

const SupplyItem* FindSupply(const char* name) {
  const MarkerSupplyTable& t = Mib_SupplyTable();
  for (DWORD i = 0; i < t.count && t.items[i].kind != kSupplyEnd; ++i)
    if (win::FieldEqualNoCase(name, 32, t.items[i].name, 32)) return &t.items[i];
  return nullptr;
}

// Walks a feature's values in table order: the fallback, the first match, or nothing.
void FindOptionValue(void* session, const OptionFeatureRecord& feature, char* key) {
  for (DWORD i = 0; i < feature.count; ++i) {
    const OptionValueRecord& v = feature.values[i];
    if (!v.oid[0]) {
      CopyField(key, 32, v.key);
      return;
    }
    if (!v.suffix[0]) return;
    MibAnswer a = Mib_Request(session, v.oid, v.suffix);
    const bool failed = !a.ok;
    const bool match = !failed && Mib_MatchValue(a, v.test, v.expected);
    Mib_Release(&a);
    if (failed) return;
    if (match) {
      CopyField(key, 32, v.key);
      return;
    }
  }
}

// One supply item: false when it fails (request failure, no number, percentage out of range).
bool ReadSupply(void* session, const SupplyItem& s, MarkerSupplyResult* r) {
  const MarkerSupplyTable& t = Mib_SupplyTable();
  if (s.kind == kSupplyNone || s.kind == kSupplyAbsent) {
    r->kind = s.kind;
    return true;
  }
  if (s.kind != kSupplyPercentage && s.kind != kSupplyStatus) return false;
  LONG maximum = 0, level = 0;
  if (!Mib_GetNumber(session, t.maxCapacityOid, s.suffix, &maximum) ||
      !Mib_GetNumber(session, t.levelOid, s.suffix, &level))
    return false;
  r->kind = s.kind;
  if (s.kind == kSupplyPercentage) {
    LONG percent = maximum > 0 ? MulDiv(level, 100, maximum) : (level > 0 ? 100 : 0);
    if (percent < 0 || percent > 100) return false;
    r->value = static_cast<DWORD>(percent);
    r->colour = s.colour;
    return true;
  }
  const bool variant = s.statusVariant != 0;
  if (level == 0) r->value = variant ? 4 : 1;
  else if (level == 1) r->value = variant ? 3 : 2;
  else if (level == -3 || level >= 2) r->value = 5;
  else r->value = 0;
  return true;
}

DWORD LookUp(const MibNamedValue* values, DWORD count, LONG number, const MibNamedValue** found) {
  for (DWORD i = 0; i < count; ++i)
    if (static_cast<LONG>(values[i].value) == number) {
      *found = &values[i];
      return 1;
    }
  return 0;
}

// Whether the row's column answers one of the selector's values (one request per value).
enum class Selected { kYes, kNo, kFailed };
Selected RowSelected(void* session, const MibSelector& selector, const char* row, bool failureEnds) {
  for (DWORD k = 0; k < selector.count; ++k) {
    bool isNumber = false;
    LONG number = 0;
    const bool answered = Mib_AskNumber(session, selector.oid, row, &isNumber, &number);
    if (!answered && failureEnds) return Selected::kFailed;
    if (isNumber && static_cast<DWORD>(number) == selector.values[k]) return Selected::kYes;
  }
  return Selected::kNo;
}

}  // namespace

extern "C" {

VLDR_EXPORT const ModelCheckTable* WINAPI MIB_ModelCheckInfo() { return &Mib_ModelCheckTable(); }
VLDR_EXPORT const OptionRequestTable* WINAPI MIB_OptionReqInfo() { return &Mib_OptionTable(); }
VLDR_EXPORT const MarkerSupplyTable* WINAPI MIB_MrkSupReqInfo() { return &Mib_SupplyTable(); }
VLDR_EXPORT const OverlayRequestTable* WINAPI MIB_OvlReqInfo() { return &Mib_OverlayTable(); }
VLDR_EXPORT const ProfileRequestTable* WINAPI MIB_CMProfReqInfo() { return &Mib_ProfileTable(); }
VLDR_EXPORT const SupplyItem* WINAPI GET_MrkSupItemList() { return Mib_SupplyTable().items; }

VLDR_EXPORT LONG WINAPI MIB_IsModelOK(char* agent, char* community) {
  if (!Usable(agent)) return 0;
  const ModelCheckTable& t = Mib_ModelCheckTable();
  if (!t.enabled) return 1;
  MibSession session(agent, community);
  if (!session) return 0;
  for (DWORD i = 0; i < t.count; ++i) {
    MibAnswer a = Mib_Request(session.get(), t.records[i].oid, "");
    const bool failed = !a.ok;
    const bool match = !failed && Mib_MatchValue(a, t.records[i].test, t.records[i].expected);
    Mib_Release(&a);
    if (failed) return 0;
    if (match) return 1;
  }
  return 0;
}

VLDR_EXPORT LONG WINAPI MIB_OptionRequest(char* agent, DWORD count, OptionRequestItem* items, char* community) {
  if (!Usable(agent, items != nullptr)) return 0;
  MibSession session(agent, community);
  if (!session) return 0;
  for (DWORD i = 0; i < count; ++i) {
    std::memset(items[i].key, 0, sizeof items[i].key);
    if (const OptionFeatureRecord* feature = FindFeature(items[i].feature))
      FindOptionValue(session.get(), *feature, items[i].key);
  }
  return 1;
}

VLDR_EXPORT LONG WINAPI MIB_MrkSupRequest(char* agent, DWORD count, MarkerSupplyResult* items, char* community) {
  if (!Usable(agent, items != nullptr)) return 0;
  MibSession session(agent, community);
  if (!session) return 0;
  for (DWORD i = 0; i < count; ++i) {
    MarkerSupplyResult& r = items[i];
    r.kind = r.value = r.colour = 0;
    const SupplyItem* supply = FindSupply(r.name);
    if (!supply) return 0;  // an unknown name ends the request; later items stay untouched
    if (!ReadSupply(session.get(), *supply, &r)) r.kind = r.value = r.colour = 0;
  }
  return 1;
}

VLDR_EXPORT OverlayList* WINAPI MIB_OverlayRequest(char* agent, DWORD selector, char* community) {
  if (!Usable(agent)) return nullptr;
  if (selector > 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const OverlayRequestTable& t = Mib_OverlayTable();
  MibSession session(agent, community);
  if (!session) return nullptr;
  std::vector<OverlayRecord> rows;
  for (DWORD i = 1; i <= kMaxTableRows; ++i) {
    char row[16];
    std::snprintf(row, sizeof row, ".%lu", static_cast<unsigned long>(i));
    OverlayRecord r{};
    if (!Mib_GetText(session.get(), t.formNameOid, row, r.name, sizeof r.name)) return nullptr;
    if (!r.name[0]) break;
    if (RowSelected(session.get(), t.selectors[selector], row, false) != Selected::kYes) continue;
    if (!Mib_GetText(session.get(), t.formTextOid, row, r.text, sizeof r.text)) return nullptr;
    CopyField(r.storageKey, sizeof r.storageKey, t.storageKey);
    rows.push_back(r);
  }
  uint32_t bytes = 0;
  if (!win::CheckedMulAdd(static_cast<uint32_t>(rows.size()), sizeof(OverlayRecord), sizeof(OverlayList), &bytes))
    return nullptr;
  auto* list = static_cast<OverlayList*>(LocalAlloc(LPTR, bytes));
  if (!list) return nullptr;
  list->count = static_cast<DWORD>(rows.size());
  list->records = reinterpret_cast<OverlayRecord*>(list + 1);
  if (!rows.empty()) std::memcpy(list->records, rows.data(), rows.size() * sizeof(OverlayRecord));
  return list;
}

VLDR_EXPORT ProfileList* WINAPI MIB_ProfileRequest(char* agent, char* community) {
  if (!Usable(agent)) return nullptr;
  const ProfileRequestTable& t = Mib_ProfileTable();
  MibSession session(agent, community);
  if (!session) return nullptr;
  const bool deviceLinks = g_ModelInfo && g_ModelInfo->UseDeviceLinkProfile;
  std::vector<ProfileRecord> lists[kProfileCategories];
  for (DWORD i = 1; i <= kMaxTableRows; ++i) {
    char row[16];
    std::snprintf(row, sizeof row, ".%lu", static_cast<unsigned long>(i));
    ProfileRecord r{};
    if (!Mib_GetText(session.get(), t.nameOid, row, r.name, sizeof r.name)) return nullptr;
    if (!r.name[0]) break;
    bool in[kProfileCategories] = {};
    bool any = false;
    for (int c = 0; c < kProfileCategories; ++c) {
      const Selected s = RowSelected(session.get(), t.categories[c], row, true);
      if (s == Selected::kFailed) return nullptr;
      in[c] = s == Selected::kYes;
      any = any || in[c];
    }
    if (!any) continue;
    if (!Mib_GetText(session.get(), t.textOid, row, r.text, sizeof r.text)) return nullptr;
    LONG storage = 0, space = 0, kind = 0;
    bool known = false, spaceKnown = false, kindKnown = false;
    if (!Mib_AskNumber(session.get(), t.storageOid, row, &known, &storage) ||
        !Mib_AskNumber(session.get(), t.colourSpaceOid, row, &spaceKnown, &space))
      return nullptr;
    if (!deviceLinks) {
      if (!Mib_AskNumber(session.get(), t.kindOid, row, &kindKnown, &kind)) return nullptr;
      if (kindKnown && kind == kDeviceLinkKind) continue;  // a device link, which the model does not use
    }
    const MibNamedValue* storageName = nullptr;
    const MibNamedValue* spaceName = nullptr;
    if (!known || !LookUp(t.storages, t.storageCount, storage, &storageName)) continue;
    if (!spaceKnown || !LookUp(t.colourSpaces, t.colourSpaceCount, space, &spaceName)) continue;
    CopyField(r.storage, sizeof r.storage, storageName->name);
    r.colourSpace = spaceName->value;
    for (int c = 0; c < kProfileCategories; ++c)
      if (in[c]) lists[c].push_back(r);
  }
  const size_t total = lists[0].size() + lists[1].size() + lists[2].size();
  uint32_t bytes = 0;
  if (!win::CheckedMulAdd(static_cast<uint32_t>(total), sizeof(ProfileRecord), sizeof(ProfileList), &bytes))
    return nullptr;
  auto* block = static_cast<ProfileList*>(LocalAlloc(LPTR, bytes));
  if (!block) return nullptr;
  auto* next = reinterpret_cast<ProfileRecord*>(block + 1);
  for (int c = 0; c < kProfileCategories; ++c) {
    block->lists[c].count = static_cast<DWORD>(lists[c].size());
    block->lists[c].records = next;
    if (!lists[c].empty()) std::memcpy(next, lists[c].data(), lists[c].size() * sizeof(ProfileRecord));
    next += lists[c].size();
  }
  return block;
}

// Both lists are single blocks of LocalAlloc: one entry frees either (the two names share it).
VLDR_EXPORT void WINAPI MIB_FreeOverlayInfo(void* block) {
  if (block) LocalFree(block);
}
VLDR_EXPORT void WINAPI MIB_FreeProfileInfo(void* block) __attribute__((alias("MIB_FreeOverlayInfo")));

}  // extern "C"
