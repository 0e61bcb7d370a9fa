// Tessera API version selection (tessera_version.h).
#include "tessera/tessera_version.h"

#include "bin_staple_media_caps.h"
#include "device_option_table.h"
#include "environment_queries.h"
#include "locked_block.h"
#include "model_info.h"
#include "option_item.h"

#include <win/memory.h>
#include <win/text.h>

#include <cstring>
#include <iterator>
#include <string_view>

const TsraVersionName kTsraVersionNames[] = {
    {"VERSION_INVALIDATE", 0.0}, {"VERSION_3_0", 3.0},  {"VERSION_3_1", 3.1}, {"VERSION_3_3", 3.3},
    {"VERSION_4_0", 4.0},        {"VERSION_51_1", 51.1}, {"VERSION_4_2", 4.2}, {"VERSION_5_0", 5.0},
    // The newest devices announce 5.21; every back end already tells it apart.
    {"VERSION_5_21", 5.21},
};
const size_t kTsraVersionNameCount = std::size(kTsraVersionNames);

namespace {

constexpr const char kMachineOption[] = "OpMachine";
constexpr const char kPhaseOption[] = "OpMachinePhase";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Walks a ','-separated text, handing out each element without its surrounding blanks.
class ElementReader {
 public:
  ElementReader(const char* text, size_t length) : text_(text), end_(text ? text + length : nullptr) {}
  // False once the text is used up; an empty text holds one empty element.
  bool Next(std::string_view* element) {
    if (!text_ || done_) return false;
    const char* start = text_;
    const char* comma = static_cast<const char*>(std::memchr(start, ',', static_cast<size_t>(end_ - start)));
    const char* stop = comma ? comma : end_;
    text_ = comma ? comma + 1 : end_;
    done_ = comma == nullptr;
    while (start < stop && IsBlank(*start)) ++start;
    while (stop > start && IsBlank(stop[-1])) --stop;
    *element = std::string_view(start, static_cast<size_t>(stop - start));
    return true;
  }

 private:
  const char* text_;
  const char* end_;
  bool done_ = false;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (win::ToLowerAscii(a[i]) != win::ToLowerAscii(b[i])) return false;
  return true;
}

const MachineInfoEntry* FindEntry(const MachineInfoGroup& group, const char* key) {
  for (DWORD i = 0; group.entries && i < group.entryCount && group.entries[i].key[0]; ++i)
    if (Opt_FieldEqualsNoCase(group.entries[i].key, sizeof group.entries[i].key, key)) return &group.entries[i];
  return nullptr;
}

const MachineInfoGroup* FindMachine(const ModelInfo& model, const char* machineKey) {
  const std::string_view key(machineKey, Opt_TextLength(machineKey, sizeof MachineInfoGroup{}.name + 1));
  for (DWORD i = 0; model.MachineInfoGroups && i < model.MachineInfoGroupCount && model.MachineInfoGroups[i].name[0];
       ++i)
    if (Opt_FieldEqualsNoCase(model.MachineInfoGroups[i].name, sizeof model.MachineInfoGroups[i].name, key))
      return &model.MachineInfoGroups[i];
  return nullptr;
}

// The position of the phase key in the "OpMachinePhase" list; -1 when there is no key, option or
// item.
LONG PhaseIndex(const DeviceOptionRecord* table, const char* phaseKey) {
  if (!phaseKey) return -1;
  const DeviceOptionRecord* option = Opt_FindDeviceOptionNoCase(table, kPhaseOption, nullptr);
  DWORD position = 0;
  if (!option || !Opt_FindItemPosition(option->items, phaseKey, &position)) return -1;
  return static_cast<LONG>(position);
}

size_t ValueLength(const MachineInfoEntry& entry) { return Opt_TextLength(entry.value, sizeof entry.value); }

// The version of the node for the phase into *version and, when `enabled` is given, its flag
// (the "Cache" item is read only then). False, with neither written, when no list was built.
bool Select(const ModelInfo* model, const DeviceOptionRecord* table, const char* machineKey, const char* phaseKey,
            double* version, DWORD* enabled) {
  if (!model || !machineKey) return false;
  const LONG phase = PhaseIndex(table, phaseKey);
  const MachineInfoGroup* machine = FindMachine(*model, machineKey);
  const MachineInfoEntry* versions = machine ? FindEntry(*machine, "TSRAVersion") : nullptr;
  if (!versions) return false;
  const MachineInfoEntry* cache = enabled ? FindEntry(*machine, "Cache") : nullptr;
  TsraVersionNode* list = Tsra_BuildVersionList(versions->value, ValueLength(*versions), cache ? cache->value : nullptr,
                                                cache ? ValueLength(*cache) : 0);
  if (!list) return false;
  const TsraVersionNode* node = list;
  if (list->next && phase >= 0)
    for (LONG i = 0; node && i < phase; ++i) node = node->next;
  *version = node ? node->version : 0.0;
  if (enabled) *enabled = node ? node->enabled : 0;
  Tsra_FreeVersionList(list);
  return true;
}

const char* SelectedKey(const BYTE* settings, const DeviceOptionRecord* table, const char* optionName) {
  if (!settings || !table) return nullptr;
  size_t position = 0;
  if (!Opt_FindDeviceOptionNoCase(table, optionName, &position)) return nullptr;
  const BYTE* item = Opt_SelectedItem(table, position, settings);
  return item ? Opt_ItemKey(item) : nullptr;
}

}  // namespace

double Tsra_VersionOfName(const char* name, size_t length) {
  const std::string_view element(name ? name : "", name ? length : 0);
  for (const TsraVersionName& row : kTsraVersionNames)
    if (EqualsNoCase(element, row.name)) return row.value;
  return 0.0;
}

TsraVersionNode* Tsra_BuildVersionList(const char* versions, size_t versionsLength, const char* cache,
                                       size_t cacheLength) {
  if (!versions) return nullptr;
  ElementReader names(versions, versionsLength);
  ElementReader flags(cache, cache ? cacheLength : 0);
  TsraVersionNode* head = nullptr;
  TsraVersionNode** tail = &head;
  std::string_view element;
  while (names.Next(&element)) {
    // The node and its text (with a terminator) in one block.
    auto* node = static_cast<TsraVersionNode*>(
        Mem_AllocLocked(static_cast<DWORD>(sizeof(TsraVersionNode) + element.size() + 1)));
    if (!node) break;
    node->text = reinterpret_cast<char*>(node + 1);
    std::memcpy(node->text, element.data(), element.size());
    node->version = Tsra_VersionOfName(element.data(), element.size());
    std::string_view flag;
    node->enabled = flags.Next(&flag) && EqualsNoCase(flag, "Enable") ? 1 : 0;
    *tail = node;
    tail = &node->next;
  }
  return head;
}

void Tsra_FreeVersionList(TsraVersionNode* list) {
  while (list) {
    TsraVersionNode* next = list->next;
    Mem_FreeLocked(list);
    list = next;
  }
}

double SelectTsraVersion(const ModelInfo* model, const DeviceOptionRecord* table, const char* machineKey,
                         const char* phaseKey, DWORD* enabled) {
  double version = 0.0;
  DWORD flag = 0;
  if (Select(model, table, machineKey, phaseKey, &version, &flag) && enabled) *enabled = flag;
  return version;
}

double Tsra_GetApiVersionFor(const ModelInfo* model, const DeviceOptionRecord* table, const char* machineKey,
                             const char* phaseKey) {
  double version = 0.0;
  Select(model, table, machineKey, phaseKey, &version, nullptr);
  return version;
}

double Tsra_GetApiVersion(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table) {
  const char* machine = Opt_GetSelectedMachine(settings, table);
  if (!machine) return 0.0;
  return Tsra_GetApiVersionFor(model, table, machine, Opt_GetSelectedMachinePhase(settings, table));
}

const char* Opt_GetSelectedMachine(const BYTE* settings, const DeviceOptionRecord* table) {
  return SelectedKey(settings, table, kMachineOption);
}

const char* Opt_GetSelectedMachinePhase(const BYTE* settings, const DeviceOptionRecord* table) {
  return SelectedKey(settings, table, kPhaseOption);
}

BOOL IsTsraSupported(const BYTE* settings, HANDLE) {
  const ModelInfo* model = g_ModelInfo;
  if (!model || !model->DeviceInfoCache) return FALSE;
  const char* machine = Opt_GetSelectedMachine(settings, g_DeviceOptionTable);
  if (!machine) return FALSE;
  DWORD enabled = 0;
  SelectTsraVersion(model, g_DeviceOptionTable, machine, Opt_GetSelectedMachinePhase(settings, g_DeviceOptionTable),
                    &enabled);
  return enabled == 1;
}

DWORD Tsra_IsCurrentApi(double version) {
  for (double old : {0.0, 3.0, 3.1, 3.3, 4.0, 51.1})
    if (version == old) return 0;
  return 1;
}

DWORD Tsra_GetInquiryLevel(double version) {
  if (version == kTsraVersion42) return 1;
  if (version == kTsraVersion50) return 2;
  if (version == kTsraVersion521) return 3;
  return 0;
}

DWORD Tsra_GetQueueNames(const BYTE* settings, WCHAR** printerName, WCHAR** driverName, HANDLE printer) {
  constexpr DWORD kChars = 260;
  if (!printerName || !driverName) return 0;
  *printerName = static_cast<WCHAR*>(LocalAlloc(LPTR, kChars * sizeof(WCHAR)));
  *driverName = static_cast<WCHAR*>(LocalAlloc(LPTR, kChars * sizeof(WCHAR)));
  if (!*printerName || !*driverName || !IsTsraSupported(settings, printer)) return 0;
  if (!Prn_GetDriverName(printer, *driverName, kChars) || !Prn_GetPrinterName(printer, *printerName, kChars)) return 0;
  return (*printerName)[0] && (*driverName)[0] ? 1 : 0;
}
