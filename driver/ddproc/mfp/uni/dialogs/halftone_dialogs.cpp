// Dialogs 2529 and 2530: the halftone of text, image and graphics. The two differ only in their
// Help-button topic. Their measure set leaves out the graphics halftone 1522 as the dialogs have
// always had it; activation selects the text and image halftones again but not 1522.
#include "color_dialog_cycle.h"
#include "halftone_dialogs.h"

namespace {

constexpr int kControls[] = {1332, 1330, 1522};
constexpr int kMeasure[] = {1330, 1332, 1334, 1353, 1354, 1634};
constexpr int kIcons[] = {1505, 1510, 1521};
constexpr FieldCopy kDefaults[] = {{3817, 4}, {3821, 4}, {3825, 4}};
constexpr int kActivation[] = {1332, 1330};
constexpr DWORD kNoHelp = 0xFFFFFFFFu;
constexpr DWORD kHelpMap2529[] = {1501, 6640, 1471, 6675, 1332, 6675, 1506, 6680, 1467, 6720, 1330, 6720,
                                  1473, 6730, 1520, 6770, 1522, 6770, 1069, kNoHelp, 1032, 9510, 0, 0};
constexpr DWORD kHelpMap2530[] = {1501, 6640, 1471, 6675, 1332, 6675, 1506, 6680, 1467, 6720, 1330, 6720,
                                  1473, 6730, 1520, 6770, 1522, 6770, 1069, kNoHelp, 1032, 9510, 0, 0};
constexpr LONG kDisable[] = {1501, 1471, 1332, 1506, 1467, 1330, 1473, 1520, 1522, 1032, 0};

ColorDialogRecord Halftone(DWORD id, DWORD topic, const DWORD* helpMap) {
  return {.id = id,
          .hintId = 125,
          .helpTopic = topic,
          .fillOrder = kControls,
          .selectOrder = kControls,
          .measureSet = kMeasure,
          .iconControls = kIcons,
          .defaultFields = kDefaults,
          .defaultSelect = kControls,
          .onActivate = Refresh::kSelectListed,
          .activationSelect = kActivation,
          .onRefreshMessage = Refresh::kNone,
          .routesProfileButtons = false,
          .helpMap = helpMap,
          .disableList = kDisable};
}

const ColorDialogRecord k2529 = Halftone(2529, 6633, kHelpMap2529);
const ColorDialogRecord k2530 = Halftone(2530, 6632, kHelpMap2530);

}  // namespace

INT_PTR Dlg_Proc2529(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled) {
  return Dlg_RunColorCycle(k2529, dialog, message, wParam, lParam, handled);
}

INT_PTR Dlg_Proc2530(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled) {
  return Dlg_RunColorCycle(k2530, dialog, message, wParam, lParam, handled);
}
