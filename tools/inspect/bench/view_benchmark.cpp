// The printer view's cost against the blits it is made of: BM_PrinterView draws the fullest
// picture (every unit kind installed, a paper source and an output destination highlighted, the
// HDD icon and the machine name) through DrawPrinterView, loading each bitmap from VLDRPROC.DLL's
// resources as it does; BM_PreloadedBlits does only the same blits (white fill, the layers and
// pairs, the icon, the copy to the caller) from bitmaps loaded once. Run from the build's bin
// folder; figures in docs/benchmarks.md.
#include "device_option_table.h"
#include "module_handles.h"
#include "option_item.h"
#include "printer_view.h"

#include <win/gdi.h>
#include <win/module.h>
#include <win/text.h>
#include <win/user.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 300, kHeight = 262;

struct View {
  std::vector<std::vector<BYTE>> lists;
  std::vector<DeviceOptionRecord> records;
  std::vector<BYTE> selection = std::vector<BYTE>(6676, 0);
  PrinterViewContext context{};
  HMODULE proc = nullptr;

  View() {
    const std::pair<const char*, std::vector<const char*>> options[] = {
        {"OpInTrayDBUnit", {"None", "OpInTrayDBUnit3"}}, {"OpInTrayUnit", {"None", "OpInTrayUnit2"}},
        {"OpOutTrayUnit", {"None", "OpOutTrayUnit3"}},   {"OpCoverSheetUnit", {"None", "OpCoverSheetUnit1"}},
        {"OpZFoldUnit", {"None", "OpZFoldUnit1"}},       {"OpSaddleKit", {"None", "SaddleKit1"}},
        {"OpHDD", {"DisOpHDD", "EnaOpHDD"}},             {"OpMachine", {"MachineA", "MachineB"}},
    };
    records.assign(std::size(options) + 1, DeviceOptionRecord{});
    for (size_t i = 0; i < std::size(options); ++i) {
      std::vector<BYTE> items((options[i].second.size() + 1) * kDeviceOptionItemSize, 0);
      for (size_t k = 0; k < options[i].second.size(); ++k) {
        Opt_WriteHead(items.data() + k * kDeviceOptionItemSize, kDeviceOptionItemSize, options[i].second[k],
                      static_cast<LONG>(k), kOptionKind);
        Opt_SetWide(items.data() + k * kDeviceOptionItemSize, option_field::kText, option_field::kTextChars, u"TX-63e");
      }
      lists.push_back(std::move(items));
      std::memcpy(records[i].name, options[i].first, std::strlen(options[i].first));
      records[i].items = lists.back().data();
      const DWORD selected = 1;
      std::memcpy(&selection[696 + 4 * i], &selected, 4);
    }
    context.highlight = 1;
    context.options = records.data();
    context.selection = selection.data();
    std::memcpy(context.trayKey, "InTrayLCT", 9);
    context.outputFlags[View_FlagIndex(97)] = 1;
    WCHAR self[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::u16string path(self, n);
    proc = LoadLibraryW((path.substr(0, path.find_last_of(u'/') + 1) + u"VLDRPROC.DLL").c_str());
    Mod_SetInstance(proc);
  }
  ~View() {
    Mod_SetInstance(nullptr);
    if (proc) FreeLibrary(proc);
  }
};

View& TheView() {
  static View view;
  return view;
}

struct Target {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void BM_PrinterView(benchmark::State& state) {
  View& view = TheView();
  Target target;
  const RECT r{0, 0, kWidth, kHeight};
  for (auto _ : state) DrawPrinterView(target.dc, &r, &view.context);
}
BENCHMARK(BM_PrinterView);

void BM_PreloadedBlits(benchmark::State& state) {
  View& view = TheView();
  Target target;
  const RECT r{0, 0, kWidth, kHeight};
  ViewLayer layers[kMaxViewLayers];
  const PrinterUnits units = View_BuildUnits(&view.context);
  const size_t count = View_ComposeLayers(&view.context, units, layers, kMaxViewLayers);
  std::vector<std::pair<HBITMAP, DWORD>> bitmaps;
  for (size_t i = 0; i < count; ++i)
    bitmaps.push_back({LoadBitmapW(view.proc, MAKEINTRESOURCEW(layers[i].id)), layers[i].rop});
  HBITMAP icon = LoadBitmapW(view.proc, MAKEINTRESOURCEW(602));
  HDC memory = CreateCompatibleDC(target.dc);
  HBITMAP picture = CreateCompatibleBitmap(target.dc, kWidth, kHeight);
  HGDIOBJ oldPicture = SelectObject(memory, picture);
  HDC source = CreateCompatibleDC(memory);
  for (auto _ : state) {
    FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (const auto& [bitmap, rop] : bitmaps) {
      HGDIOBJ old = SelectObject(source, bitmap);
      BitBlt(memory, kWidth / 2 - 100, kHeight / 2 - 100, 200, 200, source, 0, 0, rop);
      SelectObject(source, old);
    }
    HGDIOBJ old = SelectObject(source, icon);
    BitBlt(memory, kWidth - 46, 8, 39, 17, source, 0, 0, SRCAND);
    SelectObject(source, old);
    BitBlt(target.dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
  }
  DeleteDC(source);
  SelectObject(memory, oldPicture);
  DeleteObject(picture);
  DeleteDC(memory);
  DeleteObject(icon);
  for (const auto& [bitmap, rop] : bitmaps) DeleteObject(bitmap);
  state.counters["layers"] = static_cast<double>(count);
}
BENCHMARK(BM_PreloadedBlits);

}  // namespace

BENCHMARK_MAIN();
