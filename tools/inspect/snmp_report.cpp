// The SNMP report of vldrinspect: the 13 option features, the supplies of the supply list, the
// overlay forms of both selectors and the colour profiles of the three categories, each asked
// through VLDRPROC's own exports as the driver's modules call them.
#include "snmp_report.h"

#include "snmp/mib_tables.h"

#include <win/error.h>
#include <win/module.h>

#include <cstdio>
#include <vector>

namespace {

using OptionReqInfoFn = const OptionRequestTable*(WINAPI*)();
using ItemListFn = const SupplyItem*(WINAPI*)();
using OptionRequestFn = LONG(WINAPI*)(char*, DWORD, OptionRequestItem*, char*);
using SupplyRequestFn = LONG(WINAPI*)(char*, DWORD, MarkerSupplyResult*, char*);
using OverlayRequestFn = OverlayList*(WINAPI*)(char*, DWORD, char*);
using ProfileRequestFn = ProfileList*(WINAPI*)(char*, char*);
using FreeFn = void(WINAPI*)(void*);

const char* SupplyKind(DWORD kind) {
  switch (kind) {
    case kSupplyPercentage: return "percent";
    case kSupplyStatus: return "status";
    case kSupplyAbsent: return "not fitted";
    default: return "not asked";
  }
}

}  // namespace

int PrintSnmpReport(HMODULE module, const std::string& address, const std::string& community) {
  auto optionInfo = win::GetProc<OptionReqInfoFn>(module, "MIB_OptionReqInfo");
  auto itemList = win::GetProc<ItemListFn>(module, "GET_MrkSupItemList");
  auto options = win::GetProc<OptionRequestFn>(module, "MIB_OptionRequest");
  auto supplies = win::GetProc<SupplyRequestFn>(module, "MIB_MrkSupRequest");
  auto overlays = win::GetProc<OverlayRequestFn>(module, "MIB_OverlayRequest");
  auto profiles = win::GetProc<ProfileRequestFn>(module, "MIB_ProfileRequest");
  auto freeOverlays = win::GetProc<FreeFn>(module, "MIB_FreeOverlayInfo");
  auto freeProfiles = win::GetProc<FreeFn>(module, "MIB_FreeProfileInfo");
  if (!optionInfo || !itemList || !options || !supplies || !overlays || !profiles || !freeOverlays || !freeProfiles) {
    std::printf("snmp: VLDRPROC.DLL lacks a MIB export\n");
    return 1;
  }
  std::vector<char> agent(address.begin(), address.end()), text(community.begin(), community.end());
  agent.push_back('\0');
  text.push_back('\0');
  int status = 0;
  std::printf("SNMP answers of the printer at %s\n", address.c_str());

  const OptionRequestTable* table = optionInfo();
  std::vector<OptionRequestItem> items(table->count);
  for (DWORD i = 0; i < table->count; ++i) std::snprintf(items[i].feature, 32, "%s", table->features[i].name);
  const LONG optionsOk = options(agent.data(), table->count, items.data(), text.data());
  std::printf("options (%lu features)%s\n", static_cast<unsigned long>(table->count),
              optionsOk ? "" : ": REQUEST FAILED");
  for (const auto& item : items) std::printf("  %-14s %s\n", item.feature, item.key[0] ? item.key : "(no value)");
  status |= optionsOk ? 0 : 1;

  std::vector<MarkerSupplyResult> results;
  for (const SupplyItem* s = itemList(); s->kind != kSupplyEnd; ++s) {
    MarkerSupplyResult r{};
    std::snprintf(r.name, 32, "%s", s->name);
    results.push_back(r);
  }
  const LONG suppliesOk = supplies(agent.data(), static_cast<DWORD>(results.size()), results.data(), text.data());
  std::printf("supplies (%lu)%s\n", static_cast<unsigned long>(results.size()), suppliesOk ? "" : ": REQUEST FAILED");
  for (const auto& r : results)
    std::printf("  %-14s %-10s %3lu  colour %06lX\n", r.name, SupplyKind(r.kind), static_cast<unsigned long>(r.value),
                static_cast<unsigned long>(r.colour));
  status |= suppliesOk ? 0 : 1;

  for (DWORD selector = 0; selector < 2; ++selector) {
    OverlayList* list = overlays(agent.data(), selector, text.data());
    if (!list) {
      std::printf("overlay forms, selector %lu: REQUEST FAILED (error %lu)\n", static_cast<unsigned long>(selector),
                  static_cast<unsigned long>(GetLastError()));
      status = 1;
      continue;
    }
    std::printf("overlay forms, selector %lu: %lu\n", static_cast<unsigned long>(selector),
                static_cast<unsigned long>(list->count));
    for (DWORD i = 0; i < list->count; ++i)
      std::printf("  %-16s %-32s %s\n", list->records[i].name, list->records[i].text, list->records[i].storageKey);
    freeOverlays(list);
  }

  ProfileList* list = profiles(agent.data(), text.data());
  if (!list) {
    std::printf("colour profiles: REQUEST FAILED (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  for (int c = 0; c < kProfileCategories; ++c) {
    std::printf("colour profiles, category %d: %lu\n", c, static_cast<unsigned long>(list->lists[c].count));
    for (DWORD i = 0; i < list->lists[c].count; ++i) {
      const ProfileRecord& r = list->lists[c].records[i];
      std::printf("  %-16s %-32s %-18s colour space %lu\n", r.name, r.text, r.storage,
                  static_cast<unsigned long>(r.colourSpace));
    }
  }
  freeProfiles(list);
  return status;
}
