// Document DEVMODE reset, the public-area update from the private DEVMODE and the default paper
// key of the user's country.
#include "devmode_update.h"

#include "default_for_context.h"
#include "devmode_template.h"
#include "environment_queries.h"
#include "model_info.h"
#include "orientation_rules.h"
#include "paper_list.h"
#include "private_devmode.h"
#include "queue_handle.h"
#include "vendor_name.h"
#include "vpd_file.h"

#include <win/devcaps.h>
#include <win/error.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace pdm;

namespace {

constexpr size_t kPrinterNameMax = 260;

// The spreadsheet job-control setting of the queue, or the model's default without a handle.
bool ExcelJobCtrlOn(const ModelInfo& model, HANDLE printer) {
  if (printer) return Env_IsExcelJobCtrl(&model, printer, VendorDisplayName) != 0;
  return model.ExcelJobCtrl != 0;
}

}  // namespace

WCHAR* Str_CopyWide(WCHAR* dest, const WCHAR* src, size_t capacity, int mode) {
  if (!src) return nullptr;
  if (!dest) return nullptr;
  std::fill_n(dest, capacity, u'\0');
  if (mode == 2) {
    const size_t n = win::StrLen(src);
    for (size_t i = n; i > 0; --i)
      if (src[i - 1] == u'\\') {
        src += i;
        break;
      }
  }
  if (mode == 0) {
    // As wcsncpy: up to capacity units, no terminator when the source fills them.
    for (size_t i = 0; i < capacity && src[i]; ++i) dest[i] = src[i];
    return dest;
  }
  for (size_t i = 0; i < capacity; ++i) {
    dest[i] = src[i];
    if (!src[i]) break;
  }
  return dest;
}

BOOL Env_IsSpreadsheetProcess() {
  WCHAR path[kPrinterNameMax + 1] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, kPrinterNameMax);
  if (!n) return 0;
  std::u16string file(path, std::min<size_t>(n, kPrinterNameMax));
  const size_t slash = file.find_last_of(u"\\/");
  if (slash != std::u16string::npos) file.erase(0, slash + 1);
  const size_t dot = file.find_last_of(u'.');
  if (dot == std::u16string::npos) return 0;
  const std::u16string name = file.substr(0, dot), ext = file.substr(dot);
  return win::StrEqualNoCase(name.c_str(), u"EXCEL") && win::StrEqualNoCase(ext.c_str(), u".EXE");
}

void Dm_RefreshLocalePaper() {
  VpdFileHolder file(Vpd_OpenModelDataFile());
  Dm_ApplyLocalePaper(g_ModelInfo, nullptr, file.get());
}

BOOL Dm_ReadEasySetDefault(HANDLE printer, BYTE* buffer) {
  if (!buffer || !printer) return 0;
  std::vector<BYTE> read(kPrivateDevmodeSize);
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(printer, kEasySetDefaultValueName, &type, read.data(), kPrivateDevmodeSize, &needed) !=
          ERROR_SUCCESS ||
      needed != kPrivateDevmodeSize)
    return 0;
  std::memcpy(buffer, read.data(), kPrivateDevmodeSize);
  Pdm_Set(buffer, kPrinterHandle, 0);  // the stored handle belongs to the process that stored it
  return 1;
}

extern "C" VLDR_EXPORT LONG WINAPI Prc_ResetDocDMode(DEVMODEW* publicDm, BYTE* privateDm, void* passed,
                                                     const WCHAR* printerName) {
  if (privateDm) {
    {
      DevmodeTemplateAccess access;  // the locale paper and the copy form one step
      Dm_RefreshLocalePaper();
      Dm_CopyTemplate(privateDm);
    }
    Dm_ApplyMonoOverrides(g_ModelInfo, privateDm, nullptr, printerName);
    HANDLE printer = nullptr;
    if (printerName && OpenPrinterW(printerName, &printer, nullptr)) {
      Dm_ReadEasySetDefault(printer, privateDm);
      ClosePrinter(printer);
    }
  }
  if (publicDm && privateDm) Prc_UpdateCmnDModeArea(publicDm, privateDm, nullptr, passed, printerName);
  return 1;
}

extern "C" VLDR_EXPORT void WINAPI Prc_UpdateCmnDModeArea(DEVMODEW* pub, const BYTE* dm, const BYTE* settings,
                                                          void*, const WCHAR* printerName) {
  if (!pub || !dm || !g_ModelInfo) return;
  const QueueHandle queue(dm, printerName);
  const PaperList papers(g_ModelInfo, dm, settings, queue.get());
  Dm_UpdatePublicArea(pub, dm, papers, queue.get(), printerName);
}

void Dm_UpdatePublicArea(DEVMODEW* pub, const BYTE* dm, const PaperList& papers, HANDLE queue,
                         const WCHAR* printerName) {
  if (!pub || !dm || !g_ModelInfo) return;
  const ModelInfo& model = *g_ModelInfo;
  if (printerName) {
    WCHAR name[kPrinterNameMax + 1];
    Str_CopyWide(name, printerName, kPrinterNameMax, 1);
    name[kPrinterNameMax] = 0;
    Str_CopyWide(pub->dmDeviceName, name, CCHDEVICENAME, 0);
  }
  const LONG index = papers.IndexFromCode(Pdm_Get(dm, kPaperCode));
  pub->dmOrientation = Pdm_Get(dm, kOrientation);
  pub->dmPaperSize = static_cast<SHORT>(Pdm_Get(dm, kPaperCode));
  pub->dmPaperLength = static_cast<SHORT>(Pdm_Get(dm, kPaperLength));
  pub->dmPaperWidth = static_cast<SHORT>(Pdm_Get(dm, kPaperWidth));
  pub->dmCopies = static_cast<SHORT>(Pdm_Get(dm, kCopies));
  pub->dmDefaultSource = static_cast<SHORT>(Pdm_Get(dm, kInTray));
  pub->dmPrintQuality = static_cast<SHORT>(Pdm_Get(dm, kResolutionX));
  if (model.DevInfo.dmColor == 2) pub->dmColor = DMCOLOR_MONOCHROME;
  else if (model.DevInfo.dmColor == 3 && model.SelectColorUI != 0)
    pub->dmColor = Pdm_Get(dm, kSelectColor) == 1 ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
  else pub->dmColor = DMCOLOR_COLOR;
  const bool spreadsheet = Env_IsSpreadsheetProcess() && ExcelJobCtrlOn(model, queue);
  if (!spreadsheet) pub->dmDuplex = Lay_PublicDuplex(model, dm, pub->dmDuplex);
  pub->dmYResolution = static_cast<SHORT>(Pdm_Get(dm, kResolutionY));
  const BYTE fonts = Pdm_Get(dm, kFontSubstitute);
  if (fonts == 0) pub->dmTTOption = DMTT_SUBDEV;
  else if (fonts == 1) pub->dmTTOption = DMTT_DOWNLOAD;
  pub->dmFields |= DM_COLLATE;
  pub->dmMediaType = static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(Pdm_Get(dm, kMediaType))));
  if (index == -1) {
    pub->dmFields &= ~DM_FORMNAME;
    std::fill_n(pub->dmFormName, CCHFORMNAME, u'\0');
  } else {
    papers.NameFromIndex(index, pub->dmFormName, CCHFORMNAME);
  }
}

extern "C" VLDR_EXPORT LONG WINAPI Prc_GetDefaultInPaperKey(char* buffer, DWORD size, void*) {
  VpdFileHolder file(Vpd_OpenModelDataFile());
  const std::string key = Dm_FindLocalePaperKey(g_ModelInfo, file.get());
  if (buffer && size) {
    std::strncpy(buffer, key.c_str(), size);
    buffer[size - 1] = 0;
  }
  return static_cast<LONG>(key.size() + 1);
}
