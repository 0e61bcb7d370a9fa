// The default private DEVMODE for a caller's context.
#include "default_for_context.h"

#include "caller_context.h"
#include "devmode_template.h"
#include "environment_queries.h"
#include "model_info.h"
#include "paper_records.h"
#include "private_devmode.h"
#include "vpd_file.h"

#include <win/error.h>
#include <win/spooler.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace pdm;

const PaperRecord* PaperAt(const ModelInfo& model, DWORD i) {
  return reinterpret_cast<const PaperRecord*>(Mdl_ListItem(model.PaperSizeList, i));
}
bool KeyEmpty(const PaperRecord* r) { return !r || r->head.key[0] == 0; }

LONG HundredthInch(WORD v) { return (static_cast<SHORT>(v) * 100 + 127) / 254; }

}  // namespace

LONG Dm_TenthMmToThousandthInch(LONG v) { return (v * 1000 + 127) / 254; }

BOOL Dm_ReadStoredDefault(HANDLE printer, BYTE* dest) {
  if (!printer) return FALSE;
  std::vector<BYTE> value(kPrivateDevmodeSize);
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(printer, kStoredDefaultValueName, &type, value.data(), kPrivateDevmodeSize, &needed) !=
          ERROR_SUCCESS ||
      needed != kPrivateDevmodeSize)
    return FALSE;
  if (dest) {
    std::memcpy(dest, value.data(), kPrivateDevmodeSize);
    Pdm_Set(dest, kPrinterHandle, 0);  // the stored handle belongs to the process that stored it
  }
  return TRUE;
}

std::string Dm_FindLocalePaperKey(const ModelInfo* model, VpdFile* file) {
  if (!model) return {};
  const DWORD country = Env_GetUserCountryCode();
  LONG wanted = 0;
  bool found = false;
  for (DWORD i = 0; country && !found && !KeyEmpty(PaperAt(*model, i)); ++i) {
    const PaperRecord* r = PaperAt(*model, i);
    for (DWORD code : r->countryCodes) {
      if (code == 0) break;
      if (code == country) {
        wanted = r->head.value;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    wanted = Mdl_GetDefaultPaperValue(file);
    if (wanted == -1) return {};
  }
  for (DWORD i = 0; !KeyEmpty(PaperAt(*model, i)); ++i)
    if (PaperAt(*model, i)->head.value == wanted) return std::string(PaperAt(*model, i)->head.key, strnlen(PaperAt(*model, i)->head.key, 32));
  return {};
}

void Dm_ApplyLocalePaper(const ModelInfo* model, BYTE* unitFlag, VpdFile* file) {
  const std::string key = Dm_FindLocalePaperKey(model, file);
  const bool us = Env_IsUsMeasure();
  DevmodeTemplateAccess access;
  BYTE* t = access.bytes();
  const PaperRecord* paper = nullptr;
  // An empty key names no paper (it would match the list's terminator).
  for (DWORD i = 0; model && !key.empty() && !KeyEmpty(PaperAt(*model, i)); ++i)
    if (std::strncmp(PaperAt(*model, i)->head.key, key.c_str(), sizeof paper->head.key) == 0) {
      paper = PaperAt(*model, i);
      break;
    }
  WORD w = Pdm_Get(t, kPaperWidth), l = Pdm_Get(t, kPaperLength);
  if (paper) {
    w = static_cast<WORD>(paper->width);
    l = static_cast<WORD>(paper->length);
    Pdm_Set(t, kPaperCode, static_cast<WORD>(paper->head.value));
    Pdm_Set(t, kPaperWidth, w);
    Pdm_Set(t, kPaperLength, l);
    for (size_t i = 0; i < 4; ++i) Pdm_Set(t, kPaperBlockC[i], static_cast<WORD>(paper->blockC[i]));
    if (Pdm_Get(t, kOutPaperSize) == kOutPaperSameAsDocument) {
      Pdm_Set(t, kOutPaperWidth, w);
      Pdm_Set(t, kOutPaperLength, l);
    }
    Pdm_Set(t, kCustomWidthCopy, w);
    Pdm_Set(t, kCustomLengthCopy, l);
  }
  const bool thousandths = model && model->PaperSizeFigureMFP;
  auto inch = [&](WORD v) { return thousandths ? Dm_TenthMmToThousandthInch(static_cast<SHORT>(v)) : HundredthInch(v); };
  Pdm_Set(t, kCustomWidth, w);
  Pdm_Set(t, kOutCustomWidth, w);
  Pdm_Set(t, kCustomLength, l);
  Pdm_Set(t, kOutCustomLength, l);
  Pdm_Set(t, kCustomWidthInch, inch(w));
  Pdm_Set(t, kOutCustomWidthInch, inch(w));
  Pdm_Set(t, kCustomLengthInch, inch(l));
  Pdm_Set(t, kOutCustomLengthInch, inch(l));
  const BYTE unit = us ? 1 : 0;
  for (PdmScalar<BYTE> f : {kCustomUnit, kOutCustomUnit, kBindShiftUnit, kImageShiftUnit}) Pdm_Set(t, f, unit);
  if (unitFlag) *unitFlag = unit;
}

BOOL Dm_IsMonoDriver(HANDLE printer, const WCHAR* printerName) {
  HANDLE opened = nullptr;
  if (!printer) {
    if (!printerName || !OpenPrinterW(printerName, &opened, nullptr)) return FALSE;
    printer = opened;
  }
  BOOL mono = FALSE;
  DWORD needed = 0;
  if (!GetPrinterW(printer, 2, nullptr, 0, &needed) && GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed) {
    std::vector<BYTE> info(needed);
    if (GetPrinterW(printer, 2, info.data(), needed, &needed)) {
      const WCHAR* driver = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDriverName;
      std::u16string name = driver ? driver : u"";
      mono = name.size() >= 4 && name.compare(name.size() - 4, 4, u"Mono") == 0;
    }
  }
  if (opened) ClosePrinter(opened);
  return mono;
}

void Dm_ApplyMonoOverrides(const ModelInfo* model, BYTE* dm, HANDLE printer, const WCHAR* printerName) {
  if (!dm) return;
  if (!Dm_IsMonoDriver(printer, printerName) && !(model && model->SelectColorUI == 0)) return;
  Pdm_Set(dm, kSelectColor, 1);
  for (PdmScalar<WORD> f : {kMonoColorChoice3222, kCopyGuardColor, kStampColor, kMonoColorChoice3409, kMonoColorChoice3432})
    Pdm_Set(dm, f, 1);
  Pdm_Set(dm, kColorMode3701, 2);
  Pdm_Set(dm, kColorMode3706, 2);
}

BYTE* Dm_GetDefaultForContext(const ModelInfo* model, const DriverContext* context, VpdFile* file) {
  BYTE* slot = Drv_GetDefaultDevmodeSlot(context);
  if (!slot) return nullptr;
  HANDLE printer = Drv_GetPrinterHandle(context);
  if (Dm_ReadStoredDefault(printer, slot)) return slot;
  {
    DevmodeTemplateAccess access;  // the locale paper and the copy form one step
    Dm_ApplyLocalePaper(model, nullptr, file);
    Dm_CopyTemplate(slot);
  }
  Dm_ApplyMonoOverrides(model, slot, printer, nullptr);
  return slot;
}

BYTE* Dm_LoadDefaultForContext(const DriverContext* context) {
  VpdFileHolder file(Vpd_OpenModelDataFile());
  return Dm_GetDefaultForContext(g_ModelInfo, context, file.get());
}

void Mdl_GetCustomPaperRange(const ModelInfo* model, PaperExtent* minimum, PaperExtent* maximum) {
  if (!model) return;
  LONG minW = model->UserPaperWidth.minimum, maxW = model->UserPaperWidth.maximum;
  LONG minL = model->UserPaperLength.minimum, maxL = model->UserPaperLength.maximum;
  auto merge = [&](const RangeU16& w, const RangeU16& l) {
    minW = std::min<LONG>(minW, w.minimum);
    maxW = std::max<LONG>(maxW, w.maximum);
    minL = std::min<LONG>(minL, l.minimum);
    maxL = std::max<LONG>(maxL, l.maximum);
  };
  if (model->UseLongLengthPaper) merge(model->LongPaperWidth, model->LongPaperLength);
  if (model->UseLargeCustomPaper) merge(model->LargePaperWidth, model->LargePaperLength);
  const CustomPaperInfo& bounds = model->CustomPaper;
  minW = std::max<LONG>(minW, static_cast<LONG>(bounds.width));
  minL = std::max<LONG>(minL, static_cast<LONG>(bounds.length));
  maxW = std::min<LONG>(maxW, static_cast<LONG>(bounds.word32));
  maxL = std::min<LONG>(maxL, static_cast<LONG>(bounds.word36));
  if (minimum) *minimum = {minW, minL};
  if (maximum) *maximum = {maxW, maxL};
}
