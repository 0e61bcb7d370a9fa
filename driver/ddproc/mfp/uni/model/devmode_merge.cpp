// Prc_MergeDMode: the dmFields of an application's DEVMODEW, one step each in a fixed order,
// then the layout normalisations and the public-area update.
#include "devmode_merge.h"

#include "default_for_context.h"
#include "device_settings.h"
#include "devmode_update.h"
#include "environment_queries.h"
#include "model_info.h"
#include "model_option_lists.h"
#include "orientation_rules.h"
#include "paper_list.h"
#include "paper_records.h"
#include "private_devmode.h"
#include "queue_handle.h"
#include "vendor_name.h"

#include <win/text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pdm;

namespace {

constexpr size_t kSpreadsheetNameChars = 15;

// The first paper record whose size lies within the tolerance of the requested one.
const PaperRecord* PaperBySize(const ModelInfo& model, LONG width, LONG length) {
  const OptionList list = Mdl_ListView(model.PaperSizeList);
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
    const auto* r = reinterpret_cast<const PaperRecord*>(item);
    if (r->head.value == 0) break;
    if (std::labs(static_cast<LONG>(r->width) - width) <= kPaperMatchTolerance &&
        std::labs(static_cast<LONG>(r->length) - length) <= kPaperMatchTolerance)
      return r;
  }
  return nullptr;
}

LONG InchUnits(const ModelInfo& model, LONG v) {
  return model.PaperSizeFigureMFP ? (v * 1000 + 127) / 254 : (v * 100 + 127) / 254;
}

void MergePaper(const ModelInfo& model, const DEVMODEW& app, BYTE* dm, const PaperList& papers) {
  const PaperRecord* bySize = app.dmPaperSize == 0 ? PaperBySize(model, app.dmPaperWidth, app.dmPaperLength) : nullptr;
  LONG index;
  if (app.dmPaperSize != 0) index = papers.IndexFromCode(app.dmPaperSize);
  else index = bySize ? papers.IndexFromCode(bySize->head.value) : papers.IndexFromCode(kPaperCodeCustom);
  if (index == -1) return;
  const WORD current = Pdm_Get(dm, kPaperCode);
  if (app.dmPaperSize != 0 && current == static_cast<WORD>(app.dmPaperSize) && current != kPaperCodeCustom) return;
  LONG code = app.dmPaperSize;
  if (code == 0) code = bySize ? bySize->head.value : kPaperCodeCustom;
  code = static_cast<WORD>(code);
  Pdm_Set(dm, kPaperCode, static_cast<WORD>(code));
  LONG width = 0, length = 0;
  papers.SizeFromIndex(index, &width, &length);
  if (code == kPaperCodeCustom) {
    PaperExtent minimum{}, maximum{};
    Mdl_GetCustomPaperRange(&model, &minimum, &maximum);
    width = std::min<LONG>(std::max<LONG>(app.dmPaperWidth, minimum.width), maximum.width);
    length = std::min<LONG>(std::max<LONG>(app.dmPaperLength, minimum.length), maximum.length);
    if (width != Pdm_Get(dm, kCustomWidth) || length != Pdm_Get(dm, kCustomLength)) {
      Pdm_Set(dm, kCustomWidth, static_cast<WORD>(width));
      Pdm_Set(dm, kCustomLength, static_cast<WORD>(length));
      Pdm_Set(dm, kCustomWidthInch, InchUnits(model, width));
      Pdm_Set(dm, kCustomLengthInch, InchUnits(model, length));
    }
  }
  DWORD edges[4];
  Ppr_MarginsFromIndex(model, index, edges);
  for (int i = 0; i < 4; ++i) Pdm_Set(dm, kPaperBlockC[i], static_cast<WORD>(edges[i]));
  Pdm_Set(dm, kPaperWidth, static_cast<WORD>(width));
  Pdm_Set(dm, kPaperLength, static_cast<WORD>(length));
  // The size copy serves every paper whose size is not in a record: forms and user papers.
  if ((code & kPaperCodeFormBit) || Ppr_IsUserPaperCode(code)) {
    Pdm_Set(dm, kCustomWidthCopy, static_cast<WORD>(width));
    Pdm_Set(dm, kCustomLengthCopy, static_cast<WORD>(length));
  }
  if (Pdm_Get(dm, kZoom)) Pdm_Set(dm, kZoomRatio, static_cast<WORD>(Ppr_FitZoom(model, nullptr, dm)));
  const WORD out = Pdm_Get(dm, kOutPaperSize);
  if (out == 356 || out == kOutPaperSameAsDocument) {
    Pdm_Set(dm, kOutPaperWidth, static_cast<WORD>(width));
    Pdm_Set(dm, kOutPaperLength, static_cast<WORD>(length));
  }
}

void MergeMediaType(const ModelInfo& model, const DEVMODEW& app, BYTE* dm) {
  const OptionList list = Mdl_ListView(model.MediaTypeList);
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
    const LONG value = Opt_ItemValue(item);
    if (value == 0) break;
    if (value == static_cast<LONG>(app.dmMediaType)) {
      Pdm_Set(dm, kMediaType, static_cast<WORD>(value));
      return;
    }
  }
}

void MergeDefaultSource(const ModelInfo& model, const DEVMODEW& app, BYTE* dm) {
  const OptionList list = Mdl_ListView(model.InTrayList);
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
    const LONG value = Opt_ItemValue(item);
    if (value == 0) break;
    if (value == app.dmDefaultSource) {
      Pdm_Set(dm, kInTray, static_cast<WORD>(value));
      return;
    }
  }
}

// The last record of the requested pair gives the numbers and the index alike.
void MergeResolution(const ModelInfo& model, const DEVMODEW& app, BYTE* dm) {
  const OptionList list = Mdl_ListView(model.ResolutionList);
  const BYTE* match = nullptr;
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item))
    if (static_cast<SHORT>(Opt_GetU16(item, list_item::kResolutionX)) == app.dmPrintQuality &&
        static_cast<SHORT>(Opt_GetU16(item, list_item::kResolutionX + 2)) == app.dmYResolution)
      match = item;
  if (!match) return;
  Pdm_Set(dm, kResolutionX, Opt_GetU16(match, list_item::kResolutionX));
  Pdm_Set(dm, kResolutionY, Opt_GetU16(match, list_item::kResolutionX + 2));
  Pdm_Set(dm, kResolutionThird, Opt_GetU16(match, list_item::kResolutionX + 4));
  Pdm_Set(dm, kResolutionIndex, static_cast<BYTE>(Opt_ItemValue(match)));
}

void MergeColor(const ModelInfo& model, const DEVMODEW& app, BYTE* dm) {
  if (model.DevInfo.dmColor != 3) return;
  const BYTE select = Pdm_Get(dm, kSelectColor);
  const bool toColor = app.dmColor == DMCOLOR_COLOR && select == 1;
  const bool toMono = app.dmColor == DMCOLOR_MONOCHROME && select != 1;
  if (!toColor && !toMono) return;
  const OptionList list = Mdl_ListView(model.SelectColorList);
  for (BYTE* item = Opt_FirstItem(list); item && Opt_ItemSize(item) != 0; item = Opt_NextItem(list, item)) {
    const LONG value = Opt_ItemValue(item);
    if ((toColor && value != 1) || (toMono && value == 1)) {
      Pdm_Set(dm, kSelectColor, static_cast<BYTE>(value));
      return;
    }
  }
}

bool IsSpreadsheetDocument(const ModelInfo& model, const BYTE* dm, HANDLE printer) {
  WCHAR name[kSpreadsheetNameChars + 1] = {};
  Pdm_GetWideText(dm, kApplicationName, name, kSpreadsheetNameChars + 1);
  if (!win::StrEqualNoCase(name, u"EXCEL.EXE")) return false;
  return printer ? Env_IsExcelJobCtrl(&model, printer, VendorDisplayName) != 0 : model.ExcelJobCtrl != 0;
}

void MergeDuplex(const ModelInfo& model, const DEVMODEW& app, BYTE* dm, bool spreadsheet) {
  const bool bound = Lay_IsBound(model, dm);
  if (spreadsheet) {
    if (bound) Lay_KeepBookletBinding(model, dm, Pdm_Get(dm, kOrientation));
    return;
  }
  if (!(app.dmFields & DM_DUPLEX)) return;
  const bool duplex = app.dmDuplex == DMDUP_VERTICAL || app.dmDuplex == DMDUP_HORIZONTAL;
  if (bound) {
    if (duplex) Lay_KeepBookletBinding(model, dm, app.dmOrientation);
    else Pdm_Set(dm, kDoubleSides, 1);
    return;
  }
  if (Lay_IsBooklet(dm)) return;
  Pdm_Set(dm, kDoubleSides, duplex ? 2 : 1);
  if (model.BindingEdge == 1) Lay_RequestDuplex4Bind(dm, duplex ? app.dmDuplex : 1);
  else if (duplex) Lay_RequestDuplexAuto(model, dm, app.dmOrientation, app.dmDuplex);
  else Lay_SetSimplex(dm);
}

}  // namespace

extern "C" VLDR_EXPORT void WINAPI Prc_MergeDMode(DEVMODEW* driverPublic, BYTE* dm, void* passed,
                                                  const DEVMODEW* app, const WCHAR* printerName, const BYTE* settings) {
  if (!driverPublic || !dm || !app || !g_ModelInfo) return;
  const ModelInfo& model = *g_ModelInfo;
  std::vector<BYTE> settingsCopy;
  if (settings) settingsCopy.assign(settings, settings + kDeviceSettingsSize);
  const BYTE* ownSettings = settings ? settingsCopy.data() : nullptr;
  const QueueHandle queue(dm, printerName);
  const DWORD fields = app->dmFields;

  if ((fields & DM_ORIENTATION) && (app->dmOrientation == DMORIENT_PORTRAIT || app->dmOrientation == DMORIENT_LANDSCAPE))
    Pdm_Set(dm, kOrientation, static_cast<BYTE>(app->dmOrientation));
  const PaperList papers(&model, dm, ownSettings, queue.get());
  if (fields & DM_PAPERSIZE) MergePaper(model, *app, dm, papers);
  if (fields & DM_MEDIATYPE) MergeMediaType(model, *app, dm);
  if (fields & DM_COPIES) {
    const LONG maximum = std::max<LONG>(1, model.CopiesMax);
    Pdm_Set(dm, kCopies, static_cast<WORD>(std::clamp<LONG>(app->dmCopies, 1, maximum)));
  }
  if (fields & DM_DEFAULTSOURCE) MergeDefaultSource(model, *app, dm);
  if (fields & (DM_PRINTQUALITY | DM_YRESOLUTION)) MergeResolution(model, *app, dm);
  if (fields & DM_COLOR) MergeColor(model, *app, dm);
  MergeDuplex(model, *app, dm, IsSpreadsheetDocument(model, dm, queue.get()));
  if ((fields & DM_COLLATE) && (app->dmCollate == DMCOLLATE_FALSE || app->dmCollate == DMCOLLATE_TRUE))
    driverPublic->dmCollate = app->dmCollate;
  Lay_NormaliseAll(model, dm);
  Dm_UpdatePublicArea(driverPublic, dm, papers, queue.get(), printerName);
}
