// Benchmarks of VLDRPROC's model and DEVMODE work on the sample model, each beside the baseline
// it is judged against in the same run: the attach-time model-data load against plainly reading
// VLDRPROC.VPD; Prc_MergeDMode of a small public DEVMODE; Prc_DeviceCapabilities(DC_PAPERNAMES)
// with a growing number of spooler forms (its cost per listed paper should stay flat); a small
// RegQueryValueExW on an open key against a bare prepared SQLite SELECT of the same row.
//
//   vldrproc_bench [google-benchmark options]   (run from the build's bin folder's VLDRPROC.VPD)
#include "device_settings.h"
#include "devmode_merge.h"
#include "device_capabilities.h"
#include "devmode_template.h"
#include "model_data_loader.h"
#include "private_devmode.h"

#include <plat/registry.h>
#include <plat/registry_testing.h>
#include <win/registry.h>
#include <win/devcaps.h>
#include <win/file.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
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

// A small value in the machine hive of a scratch root, read through an open key.
class SmallValue {
 public:
  SmallValue() {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    const DWORD v = 3000;
    RegSetValueExW(key_, u"wakeoncall", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  }
  ~SmallValue() { RegCloseKey(key_); }
  plat::testing::ScopedTempRoot root_;
  HKEY key_ = nullptr;
};

void BM_RegQueryValue(benchmark::State& state) {
  SmallValue value;
  DWORD v = 0, type = 0, size = 0;
  for (auto _ : state) {
    size = sizeof v;
    RegQueryValueExW(value.key_, u"wakeoncall", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    benchmark::DoNotOptimize(v);
  }
  if (v != 3000) state.SkipWithError("the value did not read back");
}
BENCHMARK(BM_RegQueryValue);

// Baseline: the same row through SQLite directly, one statement prepared once, stepped and reset
// per read (its own read transaction each time), on a connection in the hive's own WAL mode.
void BM_SqliteSelectBaseline(benchmark::State& state) {
  SmallValue value;
  sqlite3* db = nullptr;
  sqlite3_open_v2(plat::MachineHivePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, type, data FROM vals WHERE key=? AND fold=?", -1, &select, nullptr);
  sqlite3_stmt* find = nullptr;
  sqlite3_prepare_v2(db, "SELECT key FROM vals WHERE fold=?", -1, &find, nullptr);
  const std::u16string fold = u"wakeoncall";
  sqlite3_bind_blob(find, 1, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
  const int64_t key = sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int64(find, 0) : 0;
  sqlite3_finalize(find);
  DWORD v = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(select, 1, key);
    sqlite3_bind_blob(select, 2, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_bytes(select, 2) == 4)
      std::memcpy(&v, sqlite3_column_blob(select, 2), 4);
    sqlite3_reset(select);
    benchmark::DoNotOptimize(v);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  if (v != 3000) state.SkipWithError("the row did not read back");
}
BENCHMARK(BM_SqliteSelectBaseline);

}  // namespace

BENCHMARK_MAIN();
