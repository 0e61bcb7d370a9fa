// The colour-setting control set: one id always means the same colour feature, option list,
// private DEVMODE field (and profile slot) and the same fill, select, store, change and paint
// behaviour, whichever dialog shows it. The dialogs choose the forms of the RGB-source fill and
// store and of the Graphics radios' store; everything else about a control is its row here.
//
// Every operation reads the caller's context from the dialog (DWL_USER): the interface caller
// sees the short RGB-source lists and no downloaded RGB-source profile, and the downloaded
// profiles come from the caller's device-information block, which may change while the dialog is
// open, so every index into it is checked against the list as it stands.
#pragma once

#include "device_info_profiles.h"
#include "option_item.h"

#include <win/types.h>
#include <win/user.h>

#include <cstddef>
#include <span>

struct DriverContext;

enum class ControlKind : BYTE {
  kValueCombo,   // u8 field, item data = option value
  kU16Combo,     // u16 field; select by value, else item 0 and store
  kRgbSource,    // u16 selector and profile slot; downloaded profiles 256 + i
  kSimulation,   // u16 selector and profile slot; downloaded profiles 128 + i
  kDestination,  // u16 selector (0 or 128) and profile slot; downloaded profiles 128 + i
  kRadioPair,    // Graphics: 1475 Graph_MatchText, 1477 Graph_MatchImage
  kCheckBox,     // u8 field, exactly 0 or 1
};

struct ColorControl {
  int id;
  ControlKind kind;
  const char* list;       // the option list's feature (null: none)
  const char* shortList;  // RGB source: the interface caller's list
  WORD field;             // byte offset in the private DEVMODE
  BYTE width;             // 1 or 2
  WORD slot;              // the 172-byte profile slot, or 0
};

// The forms a dialog gives its RGB-source combos and its Graphics radios.
enum class GraphicsStore : BYTE {
  kFull,            // Graphics, the four graphics fields and the graphics RGB slot
  kWithoutSlot,     // the same without rebuilding the slot
  kWithoutProfile,  // Graphics, colour matching, gray and halftone only
};
struct ColorForms {
  bool rgbDownloaded = false;  // RGB fill with the downloaded profiles (non-interface callers)
  bool rgbStoreSlot = false;   // RGB store with the slot, else the value only
  GraphicsStore graphics = GraphicsStore::kFull;
  // The controls the dialog carries; a source control of the Graphics store that the dialog
  // lacks gives the field it stands for in the working DEVMODE.
  std::span<const int> carried;
};

inline constexpr int kGraphMatchText = 1475;
inline constexpr int kGraphMatchImage = 1477;
inline constexpr size_t kProfileSlotBytes = 172;
inline constexpr size_t kProfileTextChars = 260;  // the downloaded-profile text's buffer
inline constexpr size_t kSlotNameChars = 40;      // a built-in name in a slot, before its terminator

// The control of an id (1475 and 1477 give the radio pair's rows), or null.
const ColorControl* Ctl_Find(int id);
// The control set, for tests and tools.
std::span<const ColorControl> Ctl_All();
// The id that stands for a control in a dialog's orders (1477 → 1475).
int Ctl_OrderId(int id);

DriverContext* Ctl_Context(HWND dialog);
// The option list a control shows for the dialog's caller.
OptionList Ctl_List(HWND dialog, const ColorControl& control);
// The downloaded profiles of a profile combo (empty for other controls).
DownloadedProfileList Ctl_Downloaded(HWND dialog, const ColorControl& control);
// "name (description) kind" or "name kind" of a downloaded record into `text` (260 units).
void Ctl_ProfileText(const BYTE* record, WCHAR* text);

void Ctl_Fill(HWND dialog, const ColorControl& control, const ColorForms& forms);
void Ctl_Select(HWND dialog, const ColorControl& control, const ColorForms& forms, BYTE* working);
// A combo without a selection stores nothing: the field keeps its value.
void Ctl_Store(HWND dialog, const ColorControl& control, const ColorForms& forms, BYTE* working);
void Ctl_Paint(HWND dialog, const ColorControl& control, const DRAWITEMSTRUCT* item);

// What a refused change puts back: the control's field, with its slot.
struct ControlState {
  BYTE field[2];
  BYTE slot[kProfileSlotBytes];
};
ControlState Ctl_Remember(const ColorControl& control, const BYTE* working);
void Ctl_Restore(const ColorControl& control, const ControlState& state, BYTE* working);

// The painters of the profile combos: as the option-list item, and for an item data no option
// carries, the downloaded profile of that data as text without an icon.
void Dlg_DrawRgbProfileItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list,
                            const DownloadedProfileList& downloaded);
void Dlg_DrawSimulationItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list,
                            const DownloadedProfileList& downloaded);
void Dlg_DrawDestinationItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list,
                             const DownloadedProfileList& downloaded);
