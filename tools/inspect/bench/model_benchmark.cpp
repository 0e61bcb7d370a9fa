// Benchmarks of VLDRPROC's model and DEVMODE work on the sample model, each beside the baseline
// it is judged against in the same run: the attach-time model-data load against plainly reading
// VLDRPROC.VPD; Prc_MergeDMode of a small public DEVMODE; Prc_DeviceCapabilities(DC_PAPERNAMES)
// with a growing number of spooler forms (its cost per listed paper should stay flat).
//
//   vldrproc_bench [google-benchmark options]   (run from the build's bin folder's VLDRPROC.VPD)
#include "device_settings.h"
#include "devmode_merge.h"
#include "device_capabilities.h"
#include "devmode_template.h"
#include "model_data_loader.h"
#include "private_devmode.h"

#include <plat/registry_testing.h>
#include <win/devcaps.h>
#include <win/file.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::u16string ModelPath() {
  WCHAR program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::u16string path = program;
  path.resize(path.find_last_of(u'/') + 1);
  return path + u"VLDRPROC.VPD";
}

void BM_ReadModelFile(benchmark::State& state) {
  const std::u16string path = ModelPath();
  std::vector<BYTE> bytes(1 << 20);
  for (auto _ : state) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD total = 0, got = 0;
    while (ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got) total += got;
    CloseHandle(f);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadModelFile);

void BM_AttachModelLoad(benchmark::State& state) {
  const std::u16string path = ModelPath();
  for (auto _ : state) {
    Mdl_LoadModelDataFrom(path.c_str());
    Mdl_ReleaseModelData();
  }
}
BENCHMARK(BM_AttachModelLoad);

// The sample model loaded, a queue with `forms` extra spooler forms, server forms on.
class Loaded {
 public:
  explicit Loaded(int forms) {
    Mdl_LoadModelDataFrom(ModelPath().c_str());
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(u"Bench");
    info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
    printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    for (int i = 0; i < forms; ++i) {
      const std::u16string name = win::FormatString(u"Bench form %d", i);
      const LONG cx = 150000 + 1000 * i;
      FORM_INFO_1W form{0, const_cast<LPWSTR>(name.c_str()), {cx, 250000}, {0, 0, cx, 250000}};
      AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form));
    }
    Dm_CopyTemplate(dm_.data());
    Prc_ResetDevDMode(device_.data(), nullptr, nullptr);
    Pdm_Set(device_.data() + 132, dset::kServerForms, 1);
    pub_.dmSize = sizeof pub_;
  }
  ~Loaded() {
    ClosePrinter(printer_);
    Mdl_ReleaseModelData();
  }
  plat::testing::ScopedTempRoot root_;
  HANDLE printer_ = nullptr;
  std::vector<BYTE> dm_ = std::vector<BYTE>(kPrivateDevmodeSize);
  std::vector<BYTE> device_ = std::vector<BYTE>(kDeviceDevmodeSize);
  DEVMODEW pub_{};
};

void BM_MergeDMode(benchmark::State& state) {
  Loaded l(0);
  DEVMODEW app{};
  app.dmSize = sizeof app;
  app.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_DUPLEX | DM_COPIES;
  app.dmOrientation = 2;
  app.dmDuplex = 2;
  app.dmCopies = 3;
  int i = 0;
  for (auto _ : state) {
    app.dmPaperSize = (++i & 1) ? 8 : 9;
    Prc_MergeDMode(&l.pub_, l.dm_.data(), nullptr, &app, u"Bench", l.device_.data() + 132);
  }
}
BENCHMARK(BM_MergeDMode);

void BM_PaperNames(benchmark::State& state) {
  Loaded l(static_cast<int>(state.range(0)));
  std::vector<WCHAR> names(64 * 4096);
  LONG n = 0;
  for (auto _ : state) {
    n = Prc_DeviceCapabilities(&l.pub_, l.dm_.data(), l.device_.data(), nullptr, DC_PAPERNAMES, names.data(), l.printer_);
    benchmark::DoNotOptimize(n);
  }
  state.counters["papers"] = static_cast<double>(n);
  state.counters["per_paper"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaperNames)->Arg(0)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
