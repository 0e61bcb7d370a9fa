// The colour-setting control set (see the header).
#include "color_controls.h"

#include "builtin_option_lists.h"
#include "caller_context.h"
#include "dialog_utilities.h"
#include "feature_table.h"
#include "model_info.h"
#include "owner_draw.h"

#include <win/text.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using K = ControlKind;

// Field widths and slots as the private DEVMODE lays them out.
constexpr std::array<ColorControl, 25> kControls = {{
    {1330, K::kValueCombo, "Text_Halftone", nullptr, 3822, 1, 0},
    {1332, K::kValueCombo, "Img_Halftone", nullptr, 3818, 1, 0},
    {1334, K::kValueCombo, "Text_RGBGray", nullptr, 3823, 1, 0},
    {1335, K::kValueCombo, "Img_RGBGray", nullptr, 3819, 1, 0},
    {1353, K::kValueCombo, "Text_RGBColorMatch", nullptr, 3821, 1, 0},
    {1354, K::kValueCombo, "Img_RGBColorMatch", nullptr, 3817, 1, 0},
    {1504, K::kRgbSource, "Img_RGBProf", kImageRgbShortList, 4186, 2, 4364},
    {1509, K::kRgbSource, "Text_RGBProf", kTextRgbShortList, 4188, 2, 4192},
    {1513, K::kRgbSource, "Graph_RGBProf", kGraphicsRgbShortList, 4190, 2, 4536},
    {1516, K::kValueCombo, "Graph_RGBColorMatch", nullptr, 3825, 1, 0},
    {1519, K::kValueCombo, "Graph_RGBGray", nullptr, 3827, 1, 0},
    {1522, K::kValueCombo, "Graph_Halftone", nullptr, 3826, 1, 0},
    {1524, K::kSimulation, "SimulationProf", nullptr, 3830, 2, 3832},
    {1525, K::kDestination, "DestinationProf", nullptr, 4004, 2, 4006},
    {1584, K::kDestination, "Graph_Destination", nullptr, 4712, 2, 5058},
    {1592, K::kDestination, "Text_Destination", nullptr, 4708, 2, 4714},
    {1599, K::kDestination, "Img_Destination", nullptr, 4710, 2, 4886},
    {1627, K::kU16Combo, "Simu_CMYKGray", nullptr, 5234, 2, 0},
    {1634, K::kU16Combo, "RGBProf", nullptr, 4184, 2, 0},
    {kGraphMatchText, K::kRadioPair, "Graphics", nullptr, 3829, 1, 0},
    {kGraphMatchImage, K::kRadioPair, "Graphics", nullptr, 3829, 1, 0},
    {1526, K::kCheckBox, nullptr, nullptr, 5233, 1, 0},
    {2509, K::kCheckBox, nullptr, nullptr, 5230, 1, 0},
    {2510, K::kCheckBox, nullptr, nullptr, 5231, 1, 0},
    {2511, K::kCheckBox, nullptr, nullptr, 5232, 1, 0},
}};
constexpr size_t kControlCount = kControls.size();

// Item data of the downloaded profiles: 128 + i (simulation, destination), 256 + i (RGB source).
constexpr LONG kDownloadedBase = 128, kRgbDownloadedBase = 256;

// Reads one byte for width 1 and a 16-bit word for any other width, copied bytewise so that the
// offset need not be aligned. The result is unsigned; callers that expect negative option values
// cast it to SHORT, which turns 0xFFFF back into -1.
WORD GetField(const BYTE* working, const ColorControl& c) {
  if (c.width == 1) return working[c.field];
  WORD v;
  std::memcpy(&v, working + c.field, 2);
  return v;
}
// Keeps only the low bits that fit the field: a value of 300 would be stored as 44 in a one-byte
// field, so item data must suit the width given in the table.
void SetField(BYTE* working, const ColorControl& c, LONG value) {
  if (c.width == 1) {
    working[c.field] = static_cast<BYTE>(value);
    return;
  }
  const WORD v = static_cast<WORD>(value);
  std::memcpy(working + c.field, &v, 2);
}

// The selected item's data; false when the combo has no selection (or no such control).
bool SelectedData(HWND dialog, int id, LONG* data) {
  // Any negative answer counts as no selection, and the caller's variable is left untouched when
  // the function returns false.
  const LRESULT selection = Dlg_ComboGetSel(dialog, id);
  if (selection < 0) return false;
  const LRESULT d = Dlg_ComboGetData(dialog, id, static_cast<int>(selection));
  if (d == CB_ERR) return false;
  *data = static_cast<LONG>(d);
  return true;
}

// Finds an item by its data, not its position, since built-in values need not follow the list
// order. When nothing matches, the current selection is removed, so the caller must choose another
// item if it wants one shown.
void SelectData(HWND dialog, int id, LONG data, bool* found) {
  const int count = static_cast<int>(Dlg_ComboCount(dialog, id));
  int at = 0;
  while (at < count && static_cast<LONG>(Dlg_ComboGetData(dialog, id, at)) != data) ++at;
  *found = at < count;
  Dlg_ComboSetSel(dialog, id, at);  // one past the last item: no selection
}

// The built-in name of an option value, at most 40 units, at the start of a zeroed slot.
void BuiltinSlot(BYTE* slot, const OptionList& list, LONG value) {
  // The whole slot is cleared before the lookup, so a value missing from the list leaves an empty
  // slot and not the name of the previous profile.
  std::memset(slot, 0, kProfileSlotBytes);
  BYTE* item = Opt_FindByValue(list, value);
  if (!item) return;
  WCHAR name[option_field::kTextChars + 1] = {};
  Opt_GetWide(item, option_field::kText, option_field::kTextChars, name, option_field::kTextChars + 1);
  const size_t n = win::StrLenBounded(name, kSlotNameChars);
  std::memcpy(slot, name, n * sizeof(WCHAR));
}

// A downloaded record into the slot; false (slot untouched) when the list no longer has it.
bool DownloadedSlot(BYTE* slot, const DownloadedProfileList& list, LONG index) {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one.
  const BYTE* record = index >= 0 ? list.Record(static_cast<DWORD>(index)) : nullptr;
  if (!record) return false;
  std::memcpy(slot, record, kProfileSlotBytes);
  return true;
}

// A wide text field of `chars` units copied with a terminator, whether or not it holds one.
void BoundedText(const BYTE* field, size_t chars, WCHAR* out) {
  // The output needs room for chars + 1 units, as the terminator lands at out[chars] when the
  // field is full. Units are copied bytewise because the record gives no promise of alignment.
  size_t n = 0;
  for (; n < chars; ++n) {
    WCHAR c;
    std::memcpy(&c, field + 2 * n, 2);
    if (!c) break;
    out[n] = c;
  }
  out[n] = 0;
}

// The running length is shared by successive calls. One unit is kept back for the terminator, so
// text that does not fit is cut silently and the result stays terminated after each part.
void Append(WCHAR* text, size_t& at, const WCHAR* part) {
  for (; *part && at + 1 < kProfileTextChars; ++part) text[at++] = *part;
  text[at] = 0;
}

// The display text of the model's profile-kind entry of that value; empty when none matches.
void KindText(DWORD kind, WCHAR* out) {
  out[0] = 0;
  if (!g_ModelInfo) return;
  const OptionList kinds = Mdl_ListView(g_ModelInfo->ProfLocationList);
  if (BYTE* item = Opt_FindByValue(kinds, static_cast<LONG>(kind)))
    Opt_GetWide(item, option_field::kText, option_field::kTextChars, out, option_field::kTextChars + 1);
}

// Selects the item of the first downloaded profile whose name is the one the slot holds (the
// slot being that profile's record, its name lies where the record keeps it).
bool SelectBySlotName(HWND dialog, const ColorControl& c, const BYTE* working, const DownloadedProfileList& list) {
  // Identifies the profile by name because its position may differ between lists. The comparison
  // ignores case, and only the first record with that name is tried. The third record (i = 2) is
  // selected through item data 130, so the combo must already have been filled with the 128-based
  // downloaded items.
  WCHAR wanted[devinfo::kTextChars + 1];
  BoundedText(working + c.slot + devinfo::kName, devinfo::kTextChars, wanted);
  for (DWORD i = 0; i < list.count; ++i) {
    const BYTE* record = list.Record(i);
    if (!record) break;
    WCHAR name[devinfo::kTextChars + 1];
    BoundedText(record + devinfo::kName, devinfo::kTextChars, name);
    if (!win::StrEqualNoCase(name, wanted)) continue;
    bool found = false;
    SelectData(dialog, c.id, kDownloadedBase + static_cast<LONG>(i), &found);
    return found;
  }
  return false;
}

// The index runs on through the reference, so a following FillDownloaded continues right behind
// the built-in items.
void FillList(HWND dialog, int id, const OptionList& list, int& index) {
  for (BYTE* o = Opt_FirstItem(list); o; o = Opt_NextItem(list, o), ++index) {
    WCHAR text[option_field::kTextChars + 1] = {};
    Opt_GetWide(o, option_field::kText, option_field::kTextChars, text, option_field::kTextChars + 1);
    Dlg_ComboInsert(dialog, id, index, text);
    Dlg_ComboSetData(dialog, id, index, Opt_ItemValue(o));
  }
}

// Item data is the base plus the record's index: record 2 becomes 130 with base 128 and 258 with
// base 256. The store and paint code subtract the same base to find the record again.
void FillDownloaded(HWND dialog, int id, const DownloadedProfileList& list, LONG base, int& index) {
  for (DWORD i = 0; i < list.count; ++i, ++index) {
    const BYTE* record = list.Record(i);
    if (!record) break;
    WCHAR text[kProfileTextChars];
    Ctl_ProfileText(record, text);
    Dlg_ComboInsert(dialog, id, index, text);
    Dlg_ComboSetData(dialog, id, index, base + static_cast<LONG>(i));
  }
}

bool Carries(const ColorForms& forms, int id) {
  return std::find(forms.carried.begin(), forms.carried.end(), id) != forms.carried.end();
}

// The Graphics radios' store: Graphics and the graphics fields from the Image or the Text column.
void StoreGraphics(HWND dialog, const ColorForms& forms, BYTE* working) {
  // Only a checked Image radio selects the Image column; in every other state the Text column is
  // used.
  const bool image = Dlg_ButtonGetCheck(dialog, kGraphMatchImage) == BST_CHECKED;
  working[3829] = image ? 1 : 0;
  struct Source {
    int control;
    const ColorControl* target;
  };
  // The Ctl_Find results are used without a null check in this function, so every id named here
  // must keep its row in kControls.
  const ColorControl* graphProfile = Ctl_Find(1513);
  const Source column[4] = {{image ? 1504 : 1509, graphProfile},
                            {image ? 1354 : 1353, Ctl_Find(1516)},
                            {image ? 1335 : 1334, Ctl_Find(1519)},
                            {image ? 1332 : 1330, Ctl_Find(1522)}};
  // The profile is the first entry of the column, so starting at 1 leaves the graphics profile
  // field alone and still copies colour matching, gray and halftone.
  for (size_t i = forms.graphics == GraphicsStore::kWithoutProfile ? 1 : 0; i < 4; ++i) {
    const Source& s = column[i];
    LONG data = 0;
    if (Carries(forms, s.control)) {
      if (!SelectedData(dialog, s.control, &data)) continue;  // no selection: the field keeps its value
    } else {
      // A column control the dialog lacks stands for its own field.
      data = GetField(working, *Ctl_Find(s.control));
    }
    SetField(working, *s.target, data);
  }
  // The slot is rewritten only for the full store; the other forms leave its contents alone.
  if (forms.graphics != GraphicsStore::kFull) return;
  // The selector is read back from the field, since a combo without a selection left the old value
  // there. A selector of 258 asks for downloaded record 2; a value below 256, or a record that is
  // gone, goes to the built-in name instead.
  const SHORT selector = static_cast<SHORT>(GetField(working, *graphProfile));
  BYTE* slot = working + graphProfile->slot;
  if (selector < kRgbDownloadedBase ||
      !DownloadedSlot(slot, Ctl_Downloaded(dialog, *graphProfile), selector - kRgbDownloadedBase))
    BuiltinSlot(slot, Ctl_List(dialog, *graphProfile), selector);
}

struct PaintSource {
  const DownloadedProfileList* list;
  LONG base;
};
// Called back for an item's data while a list is drawn. Data below the base belongs to a built-in
// item and gives false, as does an index without a record; the text buffer must hold
// kProfileTextChars units.
bool DownloadedText(const void* context, ULONG_PTR data, WCHAR* text) {
  const auto* s = static_cast<const PaintSource*>(context);
  const LONG index = static_cast<LONG>(data) - s->base;
  const BYTE* record = index >= 0 ? s->list->Record(static_cast<DWORD>(index)) : nullptr;
  if (!record) return false;
  Ctl_ProfileText(record, text);
  return true;
}

}  // namespace

// Returns a pointer into the static table, valid for the life of the module, or null for an id
// that is not a colour control.
const ColorControl* Ctl_Find(int id) {
  if (id <= 0) return nullptr;
  for (size_t i = 0; i < kControlCount; ++i)
    if (kControls[i].id == id) return &kControls[i];
  return nullptr;
}

std::span<const ColorControl> Ctl_All() { return {kControls.data(), kControlCount}; }

// The two Graphics radios share one field, so both are reduced to the Text radio's id and count as
// a single setting.
int Ctl_OrderId(int id) { return id == kGraphMatchImage ? kGraphMatchText : id; }

DriverContext* Ctl_Context(HWND dialog) {
  // The window long is a signed 32-bit value. Passing through ULONG keeps an address with its top
  // bit set from being sign-extended where uintptr_t is wider.
  return reinterpret_cast<DriverContext*>(static_cast<uintptr_t>(static_cast<ULONG>(GetWindowLongW(dialog, DWL_USER))));
}

// An RGB source uses its short built-in list when the context is a UI context, and its feature's
// options otherwise. Check boxes name no feature and get an empty list.
OptionList Ctl_List(HWND dialog, const ColorControl& control) {
  if (control.kind == ControlKind::kRgbSource && Drv_IsUiContext(Ctl_Context(dialog)) == 1)
    return OptionList{Opt_BuiltinList(control.shortList)};
  return control.list ? Opt_FeatureOptions(control.list) : OptionList{};
}

// Only the three profile kinds have downloads, and each reads its own list from the device
// information of the dialog's context.
DownloadedProfileList Ctl_Downloaded(HWND dialog, const ColorControl& control) {
  const BYTE* info = Drv_GetDeviceInfoBlock(Ctl_Context(dialog));
  switch (control.kind) {
    case ControlKind::kRgbSource: return Dvi_ProfileList(info, ProfileListKind::RgbSource);
    case ControlKind::kSimulation: return Dvi_ProfileList(info, ProfileListKind::Simulation);
    case ControlKind::kDestination: return Dvi_ProfileList(info, ProfileListKind::Destination);
    default: return {};
  }
}

void Ctl_ProfileText(const BYTE* record, WCHAR* text) {
  // The record's texts are the caller's: each is taken as far as its 41 units, terminated or not.
  WCHAR name[devinfo::kTextChars + 1], description[devinfo::kTextChars + 1];
  WCHAR kind[option_field::kTextChars + 1];
  BoundedText(record + devinfo::kName, devinfo::kTextChars, name);
  BoundedText(record + devinfo::kDescription, devinfo::kTextChars, description);
  // The kind is copied out bytewise, so the record's address need not suit a DWORD.
  DWORD kindValue;
  std::memcpy(&kindValue, record + devinfo::kKind, 4);
  KindText(kindValue, kind);
  size_t at = 0;
  text[0] = 0;
  Append(text, at, name);
  // The parts form "name (description) kind"; without a description the brackets are left out and
  // the text is "name kind".
  if (description[0]) {
    Append(text, at, u" (");
    Append(text, at, description);
    Append(text, at, u")");
  }
  Append(text, at, u" ");
  Append(text, at, kind);
}

void Ctl_Fill(HWND dialog, const ColorControl& control, const ColorForms& forms) {
  if (control.kind == ControlKind::kRadioPair || control.kind == ControlKind::kCheckBox) return;
  // Emptying the combo first lets it be refilled at any time without doubling its items. Built-in
  // items go in before downloaded ones, an order that the destination control relies on: Ctl_Store
  // takes position n there as downloaded record n - 1.
  Dlg_ComboReset(dialog, control.id);
  int index = 0;
  FillList(dialog, control.id, Ctl_List(dialog, control), index);
  const DownloadedProfileList downloaded = Ctl_Downloaded(dialog, control);
  switch (control.kind) {
    case ControlKind::kRgbSource:
      // Downloaded RGB profiles are offered only outside a UI context, and only when the form asks
      // for them.
      if (forms.rgbDownloaded && Drv_IsUiContext(Ctl_Context(dialog)) == 0)
        FillDownloaded(dialog, control.id, downloaded, kRgbDownloadedBase, index);
      break;
    case ControlKind::kSimulation:
    case ControlKind::kDestination: FillDownloaded(dialog, control.id, downloaded, kDownloadedBase, index); break;
    default: break;
  }
}

// Shows the stored setting, and may also change it: when a 16-bit or profile combo finds no
// matching item, the first item is selected and stored. The combo has to be filled beforehand.
// One-byte value combos return early, so an unknown value there shows no selection and stays in
// the field.
void Ctl_Select(HWND dialog, const ColorControl& control, const ColorForms& forms, BYTE* working) {
  const WORD value = GetField(working, control);
  bool found = false;
  switch (control.kind) {
    case ControlKind::kValueCombo: SelectData(dialog, control.id, value, &found); return;
    case ControlKind::kU16Combo:
    case ControlKind::kRgbSource:
      SelectData(dialog, control.id, static_cast<SHORT>(value), &found);
      break;
    case ControlKind::kSimulation:
      SelectData(dialog, control.id, static_cast<SHORT>(value), &found);
      // When the stored number matches no item, the name in the slot is tried before giving up.
      if (!found) found = SelectBySlotName(dialog, control, working, Ctl_Downloaded(dialog, control));
      break;
    case ControlKind::kDestination:
      // Zero means the built-in destination at position 0. Any other value says only that a
      // profile is in the slot, so the slot's name decides which one is selected.
      if (value == 0) {
        Dlg_ComboSetSel(dialog, control.id, 0);
        return;
      }
      found = SelectBySlotName(dialog, control, working, Ctl_Downloaded(dialog, control));
      break;
    case ControlKind::kRadioPair:
      // Only the value 1 means Image; any other stored value shows Text. Both radios are set so
      // that exactly one ends up checked.
      Dlg_ButtonSetCheck(dialog, kGraphMatchImage, value == 1 ? BST_CHECKED : BST_UNCHECKED);
      Dlg_ButtonSetCheck(dialog, kGraphMatchText, value == 1 ? BST_UNCHECKED : BST_CHECKED);
      return;
    case ControlKind::kCheckBox:
      Dlg_ButtonSetCheck(dialog, control.id, value ? BST_CHECKED : BST_UNCHECKED);
      return;
  }
  if (found) return;
  Dlg_ComboSetSel(dialog, control.id, 0);
  // Writing the fallback back keeps the field and its slot in step with what the user sees.
  Ctl_Store(dialog, control, forms, working);
}

void Ctl_Store(HWND dialog, const ColorControl& control, const ColorForms& forms, BYTE* working) {
  if (control.kind == ControlKind::kRadioPair) {
    StoreGraphics(dialog, forms, working);
    return;
  }
  if (control.kind == ControlKind::kCheckBox) {
    working[control.field] = Dlg_ButtonGetCheck(dialog, control.id) == BST_CHECKED ? 1 : 0;
    return;
  }
  BYTE* slot = control.slot ? working + control.slot : nullptr;
  if (control.kind == ControlKind::kDestination) {
    const LRESULT n = Dlg_ComboGetSel(dialog, control.id);
    if (n < 0) return;
    // A profile the caller's list no longer holds counts as the built-in item.
    if (n >= 1 && DownloadedSlot(slot, Ctl_Downloaded(dialog, control), static_cast<LONG>(n - 1))) {
      // The field gets the same 128 whichever profile is chosen, because the slot just filled
      // identifies it. Position 3, for example, copies record 2 into the slot and stores 128.
      SetField(working, control, kDownloadedBase);
      return;
    }
    SetField(working, control, 0);
    // The built-in destination has no name in its slot, so the old profile is wiped out together
    // with the field.
    std::memset(slot, 0, kProfileSlotBytes);
    return;
  }
  LONG data = 0;
  if (!SelectedData(dialog, control.id, &data)) return;  // no selection: the field keeps its value
  SetField(working, control, data);
  const SHORT selector = static_cast<SHORT>(data);
  if (control.kind == ControlKind::kRgbSource && forms.rgbStoreSlot) {
    // Item data 257 copies downloaded record 1 into the slot. A built-in value, or a record no
    // longer in the list, takes the built-in route, which clears the slot before looking up a
    // name.
    if (selector < kRgbDownloadedBase ||
        !DownloadedSlot(slot, Ctl_Downloaded(dialog, control), selector - kRgbDownloadedBase))
      BuiltinSlot(slot, Ctl_List(dialog, control), selector);
  } else if (control.kind == ControlKind::kSimulation) {
    // The same choice as for RGB sources but with base 128: item data 130 means record 2. Unlike a
    // destination, the field keeps the record's number.
    if (selector < kDownloadedBase ||
        !DownloadedSlot(slot, Ctl_Downloaded(dialog, control), selector - kDownloadedBase))
      BuiltinSlot(slot, Ctl_List(dialog, control), selector);
  }
}

void Ctl_Paint(HWND dialog, const ColorControl& control, const DRAWITEMSTRUCT* item) {
  const OptionList list = Ctl_List(dialog, control);
  const DownloadedProfileList downloaded = Ctl_Downloaded(dialog, control);
  switch (control.kind) {
    case ControlKind::kRgbSource: Dlg_DrawRgbProfileItem(dialog, item, list, downloaded); return;
    case ControlKind::kSimulation: Dlg_DrawSimulationItem(dialog, item, list, downloaded); return;
    case ControlKind::kDestination: Dlg_DrawDestinationItem(dialog, item, list, downloaded); return;
    case ControlKind::kU16Combo:
      // RGBProf is painted as an RGB-source combo over its own list, which has no downloads.
      if (control.id == 1634) {
        // The empty download list makes DownloadedText find no record, so no item here is drawn as
        // a downloaded profile.
        Dlg_DrawRgbProfileItem(dialog, item, list, {});
        return;
      }
      [[fallthrough]];
    default: Dlg_DrawOptionItem(dialog, item, list); return;
  }
}

// Takes a copy of the control's own field and, if it has one, its whole slot. For the Graphics
// radios that is the Graphics field alone; the other graphics fields that StoreGraphics writes
// belong to the snapshots of their own controls.
ControlState Ctl_Remember(const ColorControl& control, const BYTE* working) {
  ControlState s{};
  std::memcpy(s.field, working + control.field, control.width);
  if (control.slot) std::memcpy(s.slot, working + control.slot, kProfileSlotBytes);
  return s;
}

// The state must come from Ctl_Remember for the same control, since the width and offsets are
// taken from the control and not from the state.
void Ctl_Restore(const ColorControl& control, const ControlState& state, BYTE* working) {
  std::memcpy(working + control.field, state.field, control.width);
  if (control.slot) std::memcpy(working + control.slot, state.slot, kProfileSlotBytes);
}

void Dlg_DrawRgbProfileItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list,
                            const DownloadedProfileList& downloaded) {
  // The source lives on the stack and is passed by address, so it serves only for the length of
  // this draw call. Its base must equal the one Ctl_Fill used for RGB sources, or the items would
  // show the wrong record's text.
  const PaintSource source{&downloaded, kRgbDownloadedBase};
  Dlg_DrawListItem(dialog, item, list, &DownloadedText, &source);
}

void Dlg_DrawSimulationItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list,
                            const DownloadedProfileList& downloaded) {
  // Simulation items are numbered from 128, so item data 129 is drawn with the text of record 1.
  const PaintSource source{&downloaded, kDownloadedBase};
  Dlg_DrawListItem(dialog, item, list, &DownloadedText, &source);
}

void Dlg_DrawDestinationItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list,
                             const DownloadedProfileList& downloaded) {
  // Destinations use base 128 in their item data as well, even though the stored field does not
  // tell the profiles apart.
  const PaintSource source{&downloaded, kDownloadedBase};
  Dlg_DrawListItem(dialog, item, list, &DownloadedText, &source);
}
