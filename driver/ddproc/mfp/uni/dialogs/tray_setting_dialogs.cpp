// The paper-source tray-setting dialogs (see the header).
//
// One tray dialog is open at a time, on the caller's user-interface thread; its state
// (the module slot and bound functions, the saved fields, the list view's previous procedure,
// the filled column count) is process-wide as the dialogs have always kept it. The media lists
// are process-wide too: the custom-media names the dialog writes into them stay for later users,
// and every write and read of those texts runs under the media-names lock that the capability
// query also takes.
#include "tray_setting_dialogs.h"

#include "bin_staple_media_caps.h"
#include "caller_context.h"
#include "device_settings.h"
#include "devmode_template.h"
#include "dialog_globals.h"
#include "dialog_utilities.h"
#include "display_strings.h"
#include "media_lists.h"
#include "model_info.h"
#include "module_handles.h"
#include "owner_draw.h"
#include "sibling_path.h"
#include "tray_table.h"
#include "uimd_binding.h"

#include <win/commctrl.h>
#include <win/gdi_fonts.h>
#include <win/help.h>
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace {

// The six editable fields of a tray record, in the order of the media lists.
enum Field { kSize, kOrientation, kType, kWeight, kColor, kHole, kFieldCount };

struct ComboOfField {
  int combo;
  int caption;
  Field field;
};
constexpr ComboOfField kCombos[kFieldCount] = {
    {1860, 1859, kSize}, {1862, 1861, kOrientation}, {1003, 1005, kType},
    {1086, 1084, kWeight}, {1091, 1089, kColor}, {1094, 1097, kHole},
};
constexpr int kMeasured[] = {1003, 1086, 1091, 1094, 1844, 1860, 1862};
constexpr int kAlwaysHidden[] = {3255, 3256, 3257, 3258};
constexpr LONG kRefusedFirst = 100, kRefusedLast = 101;
constexpr DWORD kTrayHintId = 155;
constexpr WORD kChangeHintId = 156;
constexpr int kIconSide = 16;
constexpr int kOrientationColumn = 2;
constexpr size_t kCellTextChars = 260;
constexpr size_t kTrayNameChars = 31;
constexpr int kPortraitOrientation = 1;
constexpr int kIconPortrait = 473, kIconOther = 474;
// The texts of media-list items and column captions.
constexpr size_t kTextChars = 48;
static_assert(sizeof(MediaListItem::text) == 2 * kTextChars && sizeof(MediaColumnCaption::text) == 2 * kTextChars);

using FieldSet = unsigned;
constexpr FieldSet Bit(Field f) { return 1u << f; }
constexpr FieldSet kAllFields = (1u << kFieldCount) - 1;

struct TrayVariant {
  DWORD variant;
  DWORD templateId;
  std::span<const int> combos;
  const char* stretchedKey;  // the column that takes the rest of the client width
  FieldSet saved;            // the fields the backup holds
  bool hideWeight, hideColorHole, hideAlways;
  bool customMedia;  // custom names and correction, the second-side suffix, extended combo UI
  const LONG* disableList;
  const DWORD* helpMap;
};

constexpr int kCombos1[] = {1860, 1862, 1003, 1086, 1091, 1094};
constexpr int kCombos2[] = {1860, 1862, 1003, 1091, 1094};
constexpr int kCombos3[] = {1860, 1862, 1003};
constexpr LONG kDisable1[] = {1844, 1860, 1862, 1003, 1086, 1091, 1094, 3257, 0};
constexpr LONG kDisable2[] = {1844, 1860, 1862, 1003, 1091, 1094, 0};
constexpr LONG kDisable3[] = {1844, 1860, 1862, 1003, 0};
constexpr DWORD kHelp1[] = {1845, 7310, 1844, 7320, 1859, 7330, 1860, 7330, 1861, 7340, 1862, 7340,
                            1005, 7350, 1003, 7350, 1084, 7360, 1086, 7360, 1089, 7370, 1091, 7370,
                            1097, 7380, 1094, 7380, 3256, 7390, 3257, 7390, 3258, 7390, 0, 0};
constexpr DWORD kHelp2[] = {1845, 7310, 1844, 7320, 1859, 7330, 1860, 7330, 1861, 7340, 1862, 7340,
                            1005, 7350, 1003, 7350, 1089, 7370, 1091, 7370, 1097, 7380, 1094, 7380, 0, 0};
constexpr DWORD kHelp3[] = {1845, 7310, 1844, 7320, 1859, 7330, 1860, 7330,
                            1861, 7340, 1862, 7340, 1005, 7350, 1003, 7350, 0, 0};

constexpr TrayVariant kVariants[] = {
    {1, 155, kCombos1, "MediaTypeList_Hole", kAllFields, true, true, true, true, kDisable1, kHelp1},
    {2, 165, kCombos2, "MediaTypeList_Hole", kAllFields & ~Bit(kWeight), false, true, false, false, kDisable2, kHelp2},
    {3, 166, kCombos3, "MediaTypeList_Type", Bit(kSize) | Bit(kOrientation) | Bit(kType), false, false, false, false,
     kDisable3, kHelp3},
};

const TrayVariant* VariantOf(DWORD variant) {
  for (const TrayVariant& v : kVariants)
    if (v.variant == variant) return &v;
  return nullptr;
}

// Process-wide state of the open tray dialog, one slot per variant where the dialogs keep one.
struct TrayState {
  std::array<std::array<LONG, kFieldCount>, kTrayDialogRecords> backup[3]{};
  WNDPROC previousListProc[3]{};
  bool started[3]{};  // Start ran (a Start without a tray block touches nothing, nor does its end)
  size_t filledColumns = 0;
};
TrayState& State() {
  static TrayState state;
  return state;
}
size_t Slot(const TrayVariant& v) { return v.variant - 1; }

DriverContext* ContextOf(HWND dialog) {
  return reinterpret_cast<DriverContext*>(static_cast<uintptr_t>(static_cast<ULONG>(GetWindowLongW(dialog, DWL_USER))));
}
TrayRecord* Records(DriverContext* context) { return reinterpret_cast<TrayRecord*>(Drv_GetTraySettings(context)); }
const CustomMediaRecord* CustomMedia(DriverContext* context, size_t j) {
  BYTE* block = Drv_GetTraySettings(context);
  return block ? reinterpret_cast<const CustomMediaRecord*>(block + kCustomMediaRecordsAt) + j : nullptr;
}

// A field matched against item values: sign-extended, the hole byte zero-extended.
LONG GetField(const TrayRecord& r, Field f) {
  switch (f) {
    case kSize: return r.paperSize;
    case kOrientation: return r.orientation;
    case kType: return r.mediaType;
    case kWeight: return r.weight;
    case kColor: return r.color;
    case kHole: return r.hole;
    default: return 0;
  }
}
void SetField(TrayRecord& r, Field f, LONG value) {
  const SHORT low = static_cast<SHORT>(value & 0xFFFF);
  switch (f) {
    case kSize: r.paperSize = low; break;
    case kOrientation: r.orientation = low; break;
    case kType: r.mediaType = low; break;
    case kWeight: r.weight = low; break;
    case kColor: r.color = low; break;
    case kHole: r.hole = static_cast<BYTE>(value & 0xFF); break;
    default: break;
  }
}

// Media list i of the attached model; a missing block or list reads as empty.
MediaListItem* MediaList(Field f) {
  if (!g_MediaLists) return nullptr;
  MediaListItem* lists[kFieldCount] = {g_MediaLists->sizes,   g_MediaLists->orientations, g_MediaLists->mediaTypes,
                                       g_MediaLists->weights, g_MediaLists->colors,       g_MediaLists->holes};
  return lists[f];
}
MediaListItem* ItemOfValue(Field f, LONG value) {
  for (MediaListItem* item = MediaList(f); item && item->key[0]; ++item)
    if (item->value == value) return item;
  return nullptr;
}

const ComboOfField& ComboOf(Field f) { return kCombos[f]; }
const ComboOfField* FieldOfCombo(int id) {
  for (const ComboOfField& c : kCombos)
    if (c.combo == id) return &c;
  return nullptr;
}
bool Contains(std::span<const int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

HWND List(HWND dialog) { return GetDlgItem(dialog, kTrayList); }

// The record index of the selected row (its item parameter), or -1.
int SelectedRecord(HWND dialog) {
  HWND list = List(dialog);
  const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0) return -1;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return item.lParam >= 0 && item.lParam < static_cast<LPARAM>(kTrayDialogRecords) ? static_cast<int>(item.lParam) : -1;
}
int SelectedRow(HWND dialog) {
  return static_cast<int>(SendMessageW(List(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ApplyDisableList(const TrayVariant& v, HWND dialog) {
  for (const LONG* id = v.disableList; *id > 0; ++id) Dlg_EnableItem(dialog, *id, FALSE);
}

// --- the user-interface module ----------------------------------------------------------------

void ConflictPass(HWND dialog, DWORD control, LONG* answer = nullptr) {
  const DialogGlobals& g = Dlg_Globals();
  const LONG result = g.uiModule && g.doConstraints ? g.doConstraints(0, dialog, g.trayHintWindow, control, -1, 0) : 0;
  if (answer) *answer = result;
}
void Hint(HWND dialog, DriverContext* context, WORD hintId) {
  const DialogGlobals& g = Dlg_Globals();
  if (g.uiModule && g.dispHintControl) g.dispHintControl(dialog, context, hintId);
}

using GetSide2StringFn = BOOL(WINAPI*)(WCHAR*, DWORD);
using GetImgResInstFn = HINSTANCE(WINAPI*)();

void StartModule(const TrayVariant& v, HWND dialog, DriverContext* context) {
  DialogGlobals& g = Dlg_Globals();
  g.trayHintWindow = nullptr;
  if (!Uimd_Load()) return;
  if (auto f = Uimd_Find<UimdReplaceCmnItem>(uimd::kReplaceCmnItem))
    f(dialog, Mdl_DisplayTable(DisplayTable::Common), g.hintId, context);
  if (auto f = Uimd_Find<UimdReplaceDispString>(uimd::kReplaceDispString)) f(dialog, Mdl_DisplayTable(DisplayTable::TraySetting));
  if (v.customMedia) {
    if (auto f = Uimd_Find<GetSide2StringFn>(uimd::kGetCustomMediaSide2String)) {
      // The module writes into a text of our own; only a call that succeeds replaces the suffix.
      WCHAR suffix[kSide2SuffixChars] = {};
      if (f(suffix, kSide2SuffixChars)) Media_SetSide2Suffix(suffix, kSide2SuffixChars);
    }
  }
  if (auto f = Uimd_Find<UimdCreateToolWnd>(uimd::kCreateToolWnd)) g.trayHintWindow = f(dialog);
  if (auto f = Uimd_Find<UimdStoreStopIconRect>(uimd::kStoreStopIconRect)) f(dialog);
  g.doConstraints = Uimd_Find<UimdDoConstraints>(uimd::kDoConstraints);
  ConflictPass(dialog, 0);
  g.dispHintControl = Uimd_Find<UimdDispHintControl>(uimd::kDispHintControl);
  Hint(dialog, context, static_cast<WORD>(g.hintId));
  if (auto f = Uimd_Find<GetImgResInstFn>(uimd::kGetImgResInst)) {
    HINSTANCE icons = f();
    if (HIMAGELIST images = ImageList_Create(kIconSide, kIconSide, ILC_MASK, 2, 0)) {
      for (int id : {kIconPortrait, kIconOther}) {
        HICON icon = LoadIconW(icons, MAKEINTRESOURCEW(id));
        ImageList_AddIcon(images, icon);
        if (icon) DestroyIcon(icon);
      }
      HWND list = List(dialog);
      auto old = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)));
      if (old && old != images) ImageList_Destroy(old);
      if (!list) ImageList_Destroy(images);
      SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    }
  }
}

// --- custom media ---------------------------------------------------------------------------------

// The media-type item a side-2 custom medium rests on has a second key; without one the medium
// cannot be used (an unknown base counts as usable).
bool Side2Usable(DriverContext* context, LONG value, bool unknownBaseUsable) {
  const CustomMediaRecord* medium = CustomMedia(context, static_cast<size_t>(value - kCustomMediaSecondFirst));
  if (!medium) return unknownBaseUsable;
  const MediaListItem* base = ItemOfValue(kType, medium->baseMediaType);
  if (!base) return unknownBaseUsable;
  return base->secondKey[0] != 0;
}
bool IsSide2(LONG value) { return value >= kCustomMediaSecondFirst && value <= kCustomMediaLast; }

void CustomMediaStart(DriverContext* context) {
  TrayRecord* records = Records(context);
  {
    win::ScopedLock hold(Media_NamesLock());
    WCHAR suffix[kSide2SuffixChars] = {};
    Media_GetSide2Suffix(suffix, kSide2SuffixChars);
    for (size_t j = 0; j < dset::kCustomMediaCount; ++j) {
      WCHAR name[dset::kCustomMediaNameChars + 1] = {};
      Pdm_GetWideText(Drv_GetTraySettings(context), Dev_CustomMediaName(static_cast<unsigned>(j)), name, std::size(name));
      if (!name[0]) continue;
      const LONG first = kCustomMediaFirst + static_cast<LONG>(j), second = kCustomMediaSecondFirst + static_cast<LONG>(j);
      if (MediaListItem* item = ItemOfValue(kType, first)) Media_StoreCutName(item->text, std::size(item->text), name, u"");
      if (MediaListItem* item = ItemOfValue(kType, second)) Media_StoreCutName(item->text, std::size(item->text), name, suffix);
    }
  }
  WORD defaultType = 0;
  {
    DevmodeTemplateAccess access;
    defaultType = Pdm_Get(access.bytes(), pdm::kMediaType);
  }
  for (size_t k = 0; k < kTrayDialogRecords; ++k) {
    TrayRecord& r = records[k];
    if (IsSide2(r.mediaType) && !Side2Usable(context, r.mediaType, true)) r.mediaType = static_cast<SHORT>(defaultType);
  }
}

// --- columns and rows -----------------------------------------------------------------------------

bool ColumnShown(const char* key) {
  if (std::strcmp(key, "MediaTypeList_Weight") == 0) return Mdl_TrayWeightEnabled(g_ModelInfo) != 0;
  if (std::strcmp(key, "MediaTypeList_Color") == 0) return Mdl_TrayColorEnabled(g_ModelInfo) != 0;
  if (std::strcmp(key, "MediaTypeList_Hole") == 0) return Mdl_TrayHoleEnabled(g_ModelInfo) != 0;
  return true;
}

void SetUpColumns(const TrayVariant& v, HWND dialog) {
  HWND list = List(dialog);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (header) SetWindowLongW(header, GWL_STYLE, GetWindowLongW(header, GWL_STYLE) & ~static_cast<LONG>(HDS_BUTTONS));
  const int margin = header ? static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0)) : 0;
  RECT client{};
  GetClientRect(list, &client);
  int used = 0;
  const MediaColumnCaption* rows = Mdl_MediaColumnCaptions();
  for (int index = 0; rows && rows[index].key[0]; ++index) {
    const MediaColumnCaption& row = rows[index];
    if (!ColumnShown(row.key)) continue;
    WCHAR title[kTextChars + 1] = {};
    std::copy_n(row.text, win::StrLenBounded(row.text, kTextChars), title);
    int width = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(title))) + 2 * margin + 20;
    if (std::strncmp(row.key, v.stretchedKey, sizeof row.key) == 0) width = client.right - client.left - used;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = title;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    used += width;
  }
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

void SetCell(HWND list, int row, int column, Field f, LONG value) {
  WCHAR text[kTextChars + 1] = {};
  {
    win::ScopedLock hold(Media_NamesLock());
    if (const MediaListItem* item = ItemOfValue(f, value))
      std::copy_n(item->text, win::StrLenBounded(item->text, kTextChars), text);
  }
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = text;
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void RefreshList(HWND dialog, DriverContext* context) {
  HWND list = List(dialog);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  TrayRecord* records = Records(context);
  if (!records || !g_ModelInfo) return;
  const bool weight = Mdl_TrayWeightEnabled(g_ModelInfo), color = Mdl_TrayColorEnabled(g_ModelInfo),
             hole = Mdl_TrayHoleEnabled(g_ModelInfo);
  State().filledColumns = 4 + weight + color + hole;
  const LONG autoBin = Tray_AutoBin();
  const OptionList trays = Mdl_ListView(g_ModelInfo->InTrayList);
  size_t k = 0;
  for (BYTE* tray = Opt_FirstItem(trays); tray && k < kTrayDialogRecords; tray = Opt_NextItem(trays, tray)) {
    if (Opt_ItemValue(tray) == autoBin) continue;
    TrayRecord& r = records[k];
    std::memset(r.trayKey, 0, sizeof r.trayKey);
    std::memcpy(r.trayKey, tray + option_field::kKey, Opt_TextLength(Opt_ItemKey(tray), sizeof r.trayKey));
    r.trayId = static_cast<DWORD>(Opt_ItemValue(tray));
    WCHAR name[kTrayNameChars + 1] = {};
    Opt_GetWide(tray, option_field::kText, kTrayNameChars, name, std::size(name));
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(k);
    item.pszText = name;
    item.lParam = static_cast<LPARAM>(k);
    const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    int column = 1;
    for (Field f : {kSize, kOrientation, kType}) SetCell(list, row, column++, f, GetField(r, f));
    if (weight) SetCell(list, row, column++, kWeight, GetField(r, kWeight));
    if (color) SetCell(list, row, column++, kColor, GetField(r, kColor));
    if (hole) SetCell(list, row, column++, kHole, GetField(r, kHole));
    ++k;
  }
}

void SelectRow(HWND dialog, int row) {
  LVITEMW state{};
  state.state = LVIS_SELECTED;
  state.stateMask = LVIS_SELECTED;
  SendMessageW(List(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

// --- combos ---------------------------------------------------------------------------------------

void FillCombo(HWND dialog, DriverContext* context, Field f) {
  const int id = ComboOf(f).combo;
  Dlg_ComboReset(dialog, id);
  const bool custom = g_ModelInfo && g_ModelInfo->CustomMediaType;
  win::ScopedLock hold(Media_NamesLock());
  for (MediaListItem* item = MediaList(f); item && item->key[0]; ++item) {
    if (f == kType && custom && IsSide2(item->value) && !Side2Usable(context, item->value, false)) continue;
    WCHAR text[kTextChars + 1] = {};
    std::copy_n(item->text, win::StrLenBounded(item->text, kTextChars), text);
    const LRESULT at = SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (at >= 0) Dlg_ComboSetData(dialog, id, static_cast<int>(at), static_cast<LONG>(reinterpret_cast<uintptr_t>(item)));
  }
}

const MediaListItem* ComboItem(HWND dialog, int id, int index) {
  const LRESULT data = Dlg_ComboGetData(dialog, id, index);
  return data == CB_ERR || data == 0 ? nullptr : reinterpret_cast<const MediaListItem*>(static_cast<uintptr_t>(data));
}

void SelectCombo(HWND dialog, const TrayRecord& r, Field f) {
  const int id = ComboOf(f).combo;
  const LONG value = GetField(r, f);
  const int count = static_cast<int>(Dlg_ComboCount(dialog, id));
  for (int i = 0; i < count; ++i) {
    const MediaListItem* item = ComboItem(dialog, id, i);
    if (item && item->value == value) {
      Dlg_ComboSetSel(dialog, id, i);
      return;
    }
  }
  Dlg_ComboSetSel(dialog, id, -1);
}

void SelectCombos(const TrayVariant& v, HWND dialog) {
  TrayRecord* records = Records(ContextOf(dialog));
  const int k = SelectedRecord(dialog);
  if (!records || k < 0) return;
  for (int id : v.combos) SelectCombo(dialog, records[k], FieldOfCombo(id)->field);
}

// --- message handlers -------------------------------------------------------------------------

template <size_t V>
LRESULT WINAPI ListPainterHook(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // Widen each repaint to whole row bands.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    RECT clip{}, client{};
    GetClipBox(dc, &clip);
    GetClientRect(list, &client);
    const RECT band{client.left, clip.top, client.right, clip.bottom};
    InvalidateRect(list, &band, FALSE);
    EndPaint(list, &ps);
  }
  return CallWindowProcW(State().previousListProc[V], list, message, wParam, lParam);
}
constexpr WNDPROC kListHooks[] = {&ListPainterHook<0>, &ListPainterHook<1>, &ListPainterHook<2>};

INT_PTR Start(const TrayVariant& v, HWND dialog, LPARAM lParam) {
  DriverContext* context = reinterpret_cast<DriverContext*>(lParam);
  TrayRecord* records = Records(context);
  if (!records) {
    // Nothing to edit: the dialog ends as cancelled before it touches anything.
    EndDialog(dialog, IDCANCEL);
    return 0;
  }
  if (v.customMedia) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      WCHAR name[16] = {};
      GetClassNameW(child, name, static_cast<int>(std::size(name)));
      if (win::StrEqualNoCase(name, u"COMBOBOX") && (GetWindowLongW(child, GWL_STYLE) & CBS_DROPDOWN))
        SendMessageW(child, CB_SETEXTENDEDUI, TRUE, 0);
    }
  }
  State().started[Slot(v)] = true;
  SetWindowLongW(dialog, DWL_USER, static_cast<LONG>(lParam));
  if (HWND list = List(dialog))
    State().previousListProc[Slot(v)] = reinterpret_cast<WNDPROC>(
        static_cast<uintptr_t>(static_cast<ULONG>(SetWindowLongW(list, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(kListHooks[Slot(v)]))))));
  Dlg_Globals().hintId = kTrayHintId;
  StartModule(v, dialog, context);
  auto& backup = State().backup[Slot(v)];
  for (size_t k = 0; k < kTrayDialogRecords; ++k)
    for (int f = 0; f < kFieldCount; ++f)
      if (v.saved & Bit(static_cast<Field>(f))) backup[k][f] = GetField(records[k], static_cast<Field>(f));
  if (v.customMedia && g_ModelInfo && g_ModelInfo->CustomMediaType) CustomMediaStart(context);
  SetUpColumns(v, dialog);
  RefreshList(dialog, context);
  SelectRow(dialog, 0);
  for (int id : v.combos) FillCombo(dialog, context, FieldOfCombo(id)->field);
  SelectCombos(v, dialog);
  if (v.hideWeight && !(g_ModelInfo && g_ModelInfo->MediaWeight))
    for (int id : {1084, 1086}) Dlg_ShowItem(dialog, id, FALSE);
  if (v.hideColorHole) {
    if (!(g_ModelInfo && g_ModelInfo->MediaColor))
      for (int id : {1089, 1091}) Dlg_ShowItem(dialog, id, FALSE);
    if (!(g_ModelInfo && g_ModelInfo->MediaPrePunched))
      for (int id : {1097, 1094}) Dlg_ShowItem(dialog, id, FALSE);
  }
  if (v.hideAlways)
    for (int id : kAlwaysHidden) Dlg_ShowItem(dialog, id, FALSE);
  if (!Drv_IsChangeAllowed(context)) ApplyDisableList(v, dialog);
  return 0;
}

INT_PTR Change(const TrayVariant& v, HWND dialog, const ComboOfField& combo) {
  DriverContext* context = ContextOf(dialog);
  TrayRecord* records = Records(context);
  const int k = SelectedRecord(dialog);
  const int row = SelectedRow(dialog);
  if (!records || k < 0) return 1;
  TrayRecord& r = records[k];
  const LONG old = GetField(r, combo.field);
  const int chosen = static_cast<int>(Dlg_ComboGetSel(dialog, combo.combo));
  if (chosen >= 0)
    if (const MediaListItem* item = ComboItem(dialog, combo.combo, chosen)) SetField(r, combo.field, item->value);
  LONG answer = 0;
  ConflictPass(dialog, static_cast<DWORD>(combo.combo), &answer);
  if (answer >= kRefusedFirst && answer <= kRefusedLast) {
    SetField(r, combo.field, old);
    SelectCombo(dialog, r, combo.field);
  }
  Hint(dialog, context, kChangeHintId);
  if (!Drv_IsChangeAllowed(context)) ApplyDisableList(v, dialog);
  RefreshList(dialog, context);
  SelectRow(dialog, row);
  SendMessageW(List(dialog), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  return 1;
}

INT_PTR Cancel(const TrayVariant& v, HWND dialog) {
  if (TrayRecord* records = Records(ContextOf(dialog))) {
    const auto& backup = State().backup[Slot(v)];
    for (size_t k = 0; k < kTrayDialogRecords; ++k)
      for (int f = 0; f < kFieldCount; ++f)
        if (v.saved & Bit(static_cast<Field>(f))) SetField(records[k], static_cast<Field>(f), backup[k][f]);
  }
  EndDialog(dialog, IDCANCEL);
  return 1;
}

// A combo item: the item data is the media-list item itself.
void PaintCombo(const DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) {
    Dlg_DrawItemFocus(item, 0);
    return;
  }
  if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    Dlg_FillItemBackground(item, 0);
    if (const auto* media = reinterpret_cast<const MediaListItem*>(item->itemData)) {
      WCHAR text[kTextChars + 1] = {};
      WORD icon = 0;
      {
        win::ScopedLock hold(Media_NamesLock());
        std::copy_n(media->text, win::StrLenBounded(media->text, kTextChars), text);
        icon = media->reserved ? media->kind : 0;
      }
      Dlg_PaintComboItem(item, icon, text);
    }
  }
  if ((item->itemAction & ODA_FOCUS) || ((item->itemState & ODS_FOCUS) && GetFocus() == item->hwndItem))
    Dlg_DrawItemFocus(item, 0);
}

void PaintRow(HWND dialog, const DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) {
    Dlg_DrawItemFocus(item, 0);
    return;
  }
  HWND list = item->hwndItem;
  HDC dc = item->hDC;
  const bool disabled = item->itemState & ODS_DISABLED, selected = item->itemState & ODS_SELECTED;
  COLORREF fill = GetSysColor(COLOR_WINDOW);
  if (disabled) {
    fill = GetSysColor(COLOR_BTNFACE);
  } else if (selected) {
    fill = GetSysColor(COLOR_HIGHLIGHT);
    SetBkColor(dc, fill);
  } else {
    const COLORREF background = static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
    if (!(background & 0xFF000000u)) fill = background;
  }
  HBRUSH brush = CreateSolidBrush(fill);
  RECT client{}, band{};
  GetClientRect(list, &client);
  band.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, item->itemID, reinterpret_cast<LPARAM>(&band));
  band.left += 1;
  band.right = client.right - 1;
  if (brush) FillRect(dc, &band, brush);
  const TrayRecord* records = Records(ContextOf(dialog));
  const size_t k = item->itemData;
  HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int quarterUnit = LOWORD(GetDialogBaseUnits()) / 4;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  int left = band.left - 1;
  const size_t columns = std::min<size_t>(State().filledColumns, 7);
  for (size_t c = 0; c < columns; ++c) {
    const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0));
    RECT cell{left, band.top, left + width, band.bottom};
    left += width;
    WCHAR text[kCellTextChars] = {};
    LVITEMW sub{};
    sub.iSubItem = static_cast<int>(c);
    sub.pszText = text;
    sub.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(list, LVM_GETITEMTEXTW, item->itemID, reinterpret_cast<LPARAM>(&sub));
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    if (brush) FillRect(dc, &cell, brush);
    if (c == kOrientationColumn) {
      if (images && records && k < kTrayDialogRecords)
        ImageList_Draw(images, records[k].orientation == kPortraitOrientation ? 0 : 1, dc, cell.left, band.top, ILD_TRANSPARENT);
      cell.left += kIconSide;
    }
    const int y = (cell.top + cell.bottom - metrics.tmHeight) / 2;
    ExtTextOutW(dc, cell.left + quarterUnit, y, ETO_CLIPPED, &cell, text,
                static_cast<UINT>(win::StrLenBounded(text, std::size(text))), nullptr);
  }
  SetBkMode(dc, oldMode);
  if (brush) DeleteObject(brush);
  if ((item->itemState & ODS_FOCUS) && GetFocus() == list) {
    RECT focus{band.left, band.top + 1, band.right, band.bottom - 1};
    DrawFocusRect(dc, &focus);
  }
}

INT_PTR Command(const TrayVariant& v, HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (code == CBN_SELENDOK) {
    const ComboOfField* combo = FieldOfCombo(id);
    return combo && Contains(v.combos, id) ? Change(v, dialog, *combo) : 0;
  }
  if (code != 0) return 0;
  switch (id) {
    case IDOK: EndDialog(dialog, IDOK); return 0;
    case IDCANCEL: return Cancel(v, dialog);
    case IDHELP: Dlg_ShowHelp(dialog, HELP_CONTEXT, kTrayHelpTopic); return 0;
    default: return 0;
  }
}

void Destroy(const TrayVariant& v, HWND dialog) {
  if (!std::exchange(State().started[Slot(v)], false)) return;
  HWND list = List(dialog);
  if (auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0))) ImageList_Destroy(images);
  if (WNDPROC& previous = State().previousListProc[Slot(v)]) {
    if (list) SetWindowLongW(list, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(previous)));
    previous = nullptr;
  }
  Uimd_Release();
  Dlg_Globals().trayHintWindow = nullptr;
}

INT_PTR RunTrayDialog(const TrayVariant& v, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return Start(v, dialog, lParam);
    case WM_COMMAND: return Command(v, dialog, wParam);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->code == LVN_ITEMCHANGED) SelectCombos(v, dialog);
      return 0;
    }
    case WM_ACTIVATE: {
      DriverContext* context = ContextOf(dialog);
      if (LOWORD(wParam) == WA_INACTIVE || !context) return 0;
      ConflictPass(dialog, 0);
      Hint(dialog, context, static_cast<WORD>(Dlg_Globals().hintId));
      SelectCombos(v, dialog);
      if (!Drv_IsChangeAllowed(context)) ApplyDisableList(v, dialog);
      return 0;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (!item || !Contains(kMeasured, static_cast<int>(item->CtlID))) return 0;
      item->itemHeight = 16;
      return 1;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!item) return 0;
      const int id = static_cast<int>(item->CtlID);
      if (id == kTrayList) {
        PaintRow(dialog, item);
        return 1;
      }
      if (!Contains(kMeasured, id)) return 0;
      PaintCombo(item);
      return 1;
    }
    case WM_HELP:
      if (const auto* info = reinterpret_cast<const HELPINFO*>(lParam))
        Dlg_ShowHelp(static_cast<HWND>(info->hItemHandle), HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(v.helpMap));
      return 0;
    case WM_CONTEXTMENU:
      Dlg_ShowHelp(reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(v.helpMap));
      return 0;
    case WM_DESTROY: Destroy(v, dialog); return 0;
    default: return 0;
  }
}

}  // namespace

INT_PTR WINAPI TraySettingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunTrayDialog(kVariants[0], dialog, message, wParam, lParam);
}
INT_PTR WINAPI TraySettingDlgProc165(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunTrayDialog(kVariants[1], dialog, message, wParam, lParam);
}
INT_PTR WINAPI TraySettingDlgProc166(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunTrayDialog(kVariants[2], dialog, message, wParam, lParam);
}

DLGPROC Dlg_TrayProcedure(DWORD variant) {
  switch (variant) {
    case 1: return &TraySettingDlgProc;
    case 2: return &TraySettingDlgProc165;
    case 3: return &TraySettingDlgProc166;
    default: return nullptr;
  }
}
DWORD Dlg_TrayTemplate(DWORD variant) {
  const TrayVariant* v = VariantOf(variant);
  return v ? v->templateId : 0;
}

using MyDialogBoxFn = INT_PTR(WINAPI*)(HINSTANCE instance, HWND parent, DWORD templateId, DLGPROC procedure,
                                       DriverContext* context);

void Dlg_TraySettingLauncher(HWND page, DriverContext* context) {
  if (!Drv_GetTraySettings(context) || !g_ModelInfo) return;
  const DWORD variant = g_ModelInfo->Dlg_MediaType;
  const DLGPROC procedure = Dlg_TrayProcedure(variant);
  if (!procedure) return;
  // The launcher holds its own reference around the dialog; the dialog loads and frees the
  // module in the dialogs' slot itself.
  WCHAR path[MAX_PATH] = {};
  if (!Mod_BuildSiblingPath(path, u"VLDRPROC.DLL", u"VLDRUIMD.DLL")) return;
  HMODULE module = LoadLibraryW(path);
  if (!module) return;
  if (auto box = win::GetProc<MyDialogBoxFn>(module, uimd::kMyDialogBox)) {
    if (box(Mod_GetDialogModule(), page, Dlg_TrayTemplate(variant), procedure, context) == IDOK)
      SendMessageW(GetParent(page), kTraySettingsChanged, reinterpret_cast<WPARAM>(page), 0);
  }
  FreeLibrary(module);
}

INT_PTR Dlg_Proc156(HWND page, UINT message, WPARAM wParam, LPARAM, DWORD*) {
  if (message != WM_COMMAND || wParam != static_cast<WPARAM>(kTrayButton)) return 0;
  if (DriverContext* context = ContextOf(page)) Dlg_TraySettingLauncher(page, context);
  return 0;
}
