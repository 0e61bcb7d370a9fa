// Device capabilities by index: the option-dependent ones first, then the public DEVMODE, the
// private DEVMODE, the model and the paper list.
#include "device_capabilities.h"

#include "bin_staple_media_caps.h"
#include "default_for_context.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "media_lists.h"
#include "model_info.h"
#include "model_option_lists.h"
#include "paper_list.h"
#include "private_devmode.h"

#include <win/devcaps.h>
#include <win/text.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using namespace pdm;

namespace {

constexpr size_t kPaperNameSlotChars = 64;

void PutI32(void* output, size_t i, LONG v) { std::memcpy(static_cast<BYTE*>(output) + 4 * i, &v, 4); }

LONG PaperNames(const PaperList& papers, void* output) {
  if (output)
    for (LONG i = 0; i < papers.Count(); ++i) {
      WCHAR* slot = static_cast<WCHAR*>(output) + i * kPaperNameSlotChars;
      std::fill_n(slot, kPaperNameSlotChars, u'\0');
      papers.NameFromIndex(i, slot, kPaperNameSlotChars);
    }
  return papers.Count();
}

LONG Resolutions(const ModelInfo& model, void* output) {
  std::vector<std::pair<LONG, LONG>> pairs;
  const OptionList list = Mdl_ListView(model.ResolutionList);
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
    const std::pair<LONG, LONG> p{Opt_GetU16(item, list_item::kResolutionX), Opt_GetU16(item, list_item::kResolutionX + 2)};
    bool seen = false;
    for (const auto& q : pairs) seen = seen || q == p;
    if (!seen) pairs.push_back(p);
  }
  if (output)
    for (size_t i = 0; i < pairs.size(); ++i) {
      PutI32(output, 2 * i, pairs[i].first);
      PutI32(output, 2 * i + 1, pairs[i].second);
    }
  return static_cast<LONG>(pairs.size());
}

LONG Extent(const ModelInfo& model, bool maximum, void* output) {
  PaperExtent lo{}, hi{};
  Mdl_GetCustomPaperRange(&model, &lo, &hi);
  const PaperExtent& e = maximum ? hi : lo;
  if (output) {
    PutI32(output, 0, e.width);
    PutI32(output, 1, e.length);
  }
  return static_cast<LONG>((static_cast<DWORD>(e.width) & 0xFFFF) | (static_cast<DWORD>(e.length) << 16));
}

bool StartsWith(const char* text, size_t field, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return win::StrLenBounded(text, field) >= n && std::strncmp(text, prefix, n) == 0;
}

LONG DecimalValue(const char* text, size_t field) {
  char buffer[129] = {};
  std::memcpy(buffer, text, std::min(field, sizeof buffer - 1));
  return std::strtol(buffer, nullptr, 10);
}

}  // namespace

LONG Caps_PrintRate(const ModelInfo& model, const BYTE* settings, DWORD index) {
  if (Env_GetOsVersionClass() < 1) return -1;
  LONG rate = static_cast<LONG>(model.DevInfo.PrintRate);
  const BYTE unitByte = model.DevInfo.PrintRateUnit;
  LONG unit = (unitByte >= 2 && unitByte <= 4) ? unitByte : 1;
  LONG ppm = static_cast<LONG>(model.DevInfo.PrintRatePPM);
  size_t position = 0;
  if (settings && g_DeviceOptionTable && Opt_FindDeviceOption(g_DeviceOptionTable, "OpMachine", &position)) {
    const BYTE* item = Opt_SelectedItem(g_DeviceOptionTable, position, settings);
    for (DWORD g = 0; item && model.MachineInfoGroups && g < model.MachineInfoGroupCount; ++g) {
      const MachineInfoGroup& group = model.MachineInfoGroups[g];
      if (!group.name[0] || std::strncmp(group.name, Opt_ItemKey(item), sizeof group.name) != 0) continue;
      bool rateFound = false, ppmFound = false;
      for (DWORD e = 0; group.entries && e < group.entryCount && group.entries[e].key[0]; ++e) {
        const MachineInfoEntry& entry = group.entries[e];
        if (!rateFound && win::StrLenBounded(entry.key, sizeof entry.key) == 9 && std::strncmp(entry.key, "PrintRate", 9) == 0) {
          rate = DecimalValue(entry.value, sizeof entry.value);
          rateFound = true;
        } else if (StartsWith(entry.key, sizeof entry.key, "PrintRateUnit")) {
          static constexpr std::pair<const char*, LONG> kUnits[] = {{"CPS", 2}, {"LPM", 3}, {"IPM", 4}, {"PPM", 1}};
          for (const auto& [word, value] : kUnits)
            if (win::FieldEqualNoCase(entry.value, sizeof entry.value, word, std::strlen(word) + 1)) unit = value;
        } else if (!ppmFound && StartsWith(entry.key, sizeof entry.key, "PrintRatePPM")) {
          ppm = DecimalValue(entry.value, sizeof entry.value);
          ppmFound = true;
        }
      }
      break;
    }
  }
  switch (index) {
    case DC_PRINTRATE: return rate;
    case DC_PRINTRATEUNIT: return unit;
    default: return ppm;
  }
}

extern "C" VLDR_EXPORT LONG WINAPI Prc_DeviceCapabilities(const DEVMODEW* pub, const BYTE* dm, const BYTE* deviceDevmode,
                                                          void*, DWORD index, void* output, HANDLE printer) {
  if (!pub || !dm || !g_ModelInfo) return -1;
  ModelInfo& model = *g_ModelInfo;
  // The settings of a device DEVMODE record lie behind its halftone description.
  const BYTE* settings = deviceDevmode ? deviceDevmode + offsetof(DeviceDevmode, settings) : nullptr;
  LONG answer = -1;
  if (Caps_DeviceOptionCapabilities(&model, g_DeviceOptionTable, dm, settings, index, output, &answer)) return answer;
  const DWORD which = index & 0xFFFF;
  switch (which) {
    case DC_FIELDS: return static_cast<LONG>(pub->dmFields);
    case DC_PAPERS:
    case DC_PAPERSIZE: {
      const PaperList papers(&model, dm, settings, printer);
      for (LONG i = 0; output && i < papers.Count(); ++i) {
        if (which == DC_PAPERS) {
          const WORD code = static_cast<WORD>(papers.CodeFromIndex(i));
          std::memcpy(static_cast<BYTE*>(output) + 2 * i, &code, 2);
        } else {
          LONG w = 0, l = 0;
          papers.SizeFromIndex(i, &w, &l);
          PutI32(output, 2 * i, w);
          PutI32(output, 2 * i + 1, l);
        }
      }
      return papers.Count();
    }
    case DC_MINEXTENT: return Extent(model, false, output);
    case DC_MAXEXTENT: return Extent(model, true, output);
    case DC_SIZE: return pub->dmSize;
    case DC_EXTRA: return pub->dmDriverExtra;
    case DC_VERSION: return pub->dmSpecVersion;
    case DC_DRIVER: return pub->dmDriverVersion;
    case DC_ENUMRESOLUTIONS: return Resolutions(model, output);
    case DC_TRUETYPE: {
      const BYTE fonts = Pdm_Get(dm, kFontSubstitute);
      return fonts == 0 ? DCTT_SUBDEV : fonts == 1 ? DCTT_DOWNLOAD : 0;
    }
    case DC_PAPERNAMES: return PaperNames(PaperList(&model, dm, settings, printer), output);
    case DC_ORIENTATION: return Pdm_Get(dm, kLandscapeRotation) ? 270 : 90;
    case DC_COPIES: return model.CopiesMax;
    case DC_COLLATE: return 1;
    case DC_PRINTRATE:
    case DC_PRINTRATEUNIT:
    case DC_PRINTRATEPPM: return Caps_PrintRate(model, settings, which);
    case DC_MEDIAREADY: {
      if (model.CustomMediaType) {
        win::ScopedLock hold(Media_NamesLock());
        Media_RefreshCustomNamesInLists(model, g_MediaLists, settings);
      }
      return PaperNames(PaperList(&model, dm, settings, printer), output);
    }
    case DC_COLORDEVICE: return Env_GetOsVersionClass() >= 1 && model.DevInfo.ColorDevice ? 1 : 0;
    default: return -1;
  }
}
