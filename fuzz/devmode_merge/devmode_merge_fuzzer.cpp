// Fuzz target of the DEVMODE code. The input is cut into an application's DEVMODEW (220 bytes),
// a private DEVMODE (8088), a DeviceSettings record (6676) and a "CustomPaperData" value (the
// rest, at most 902 bytes); missing parts are zero. On the sample model it runs what the
// driver's modules run on such input: the paper list of the user papers, the layout rules, the
// merge, the public-area update and every device-capability index with buffers of the size each
// count asks for.
#include "device_capabilities.h"
#include "devmode_merge.h"
#include "devmode_update.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "orientation_rules.h"
#include "paper_list.h"
#include "private_devmode.h"

#include <win/devcaps.h>
#include <win/module.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kSettingsSize = 6676;

bool LoadModelOnce() {
  static const bool loaded = [] {
    WCHAR program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string path = program;
    path.resize(path.find_last_of(u'/') + 1);
    Mdl_LoadModelDataFrom((path + u"VLDRPROC.VPD").c_str());
    return g_ModelInfo != nullptr;
  }();
  return loaded;
}

size_t Take(const uint8_t*& data, size_t& size, void* dest, size_t want) {
  const size_t n = std::min(size, want);
  std::memcpy(dest, data, n);
  data += n;
  size -= n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!LoadModelOnce()) return 0;
  DEVMODEW app{};
  std::vector<BYTE> dm(kPrivateDevmodeSize), settings(kSettingsSize), custom(kCustomPaperDataSize);
  Take(data, size, &app, sizeof app);
  Take(data, size, dm.data(), dm.size());
  Take(data, size, settings.data(), settings.size());
  const bool haveCustom = Take(data, size, custom.data(), custom.size()) > 0;
  // A stored record's handle word is never a handle of this process.
  Pdm_Set(dm.data(), pdm::kPrinterHandle, 0);

  const ModelInfo& model = *g_ModelInfo;
  const PaperList papers(&model, dm.data(), haveCustom ? custom.data() : nullptr);
  WCHAR name[64];
  for (LONG i = -1; i <= papers.Count(); ++i) {
    LONG w = 0, l = 0;
    papers.SizeFromIndex(i, &w, &l);
    papers.NameFromIndex(i, name, 64);
    papers.IndexFromCode(papers.CodeFromIndex(i));
  }
  Ppr_FitZoom(model, nullptr, dm.data());
  Lay_PublicDuplex(model, dm.data(), 1);
  Lay_IsLongEdgeDuplex(model, dm.data());

  DEVMODEW pub{};
  pub.dmSize = sizeof pub;
  Prc_MergeDMode(&pub, dm.data(), nullptr, &app, nullptr, settings.data());
  Prc_UpdateCmnDModeArea(&pub, dm.data(), settings.data(), nullptr, nullptr);

  std::vector<BYTE> device(132 + kSettingsSize + 144);
  std::memcpy(device.data() + 132, settings.data(), kSettingsSize);
  for (DWORD index = 1; index <= 36; ++index) {
    const LONG n = Prc_DeviceCapabilities(&pub, dm.data(), device.data(), nullptr, index, nullptr, nullptr);
    // The largest record any index writes is a 64-unit name (128 bytes) per entry.
    std::vector<BYTE> out(128 * static_cast<size_t>(std::clamp<LONG>(n, 1, 4096)) + 128);
    Prc_DeviceCapabilities(&pub, dm.data(), device.data(), nullptr, index, out.data(), nullptr);
  }
  return 0;
}
