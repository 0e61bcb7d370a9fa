// The printer view: a picture of the printer as configured (body, paper-feed, input-tray and
// output units with their kits, the HDD icon, the machine's name) with the chosen paper source
// and output destination highlighted, layered from VLDRPROC's own bitmaps into a rectangle of a
// caller's device context.
#pragma once

#include <win/gdi.h>
#include <win/types.h>

#include <cstddef>

struct DeviceOptionRecord;

// What the caller fills in: packed, no padding.
#pragma pack(push, 1)
struct PrinterViewContext {
  BYTE highlight;                    // 0: no highlight at all
  const DeviceOptionRecord* options;  // the device-option table, ended by an empty name
  const BYTE* selection;             // u32 at 696 + 4 × i: the selected item of option i
  char trayKey[40];                  // the selected paper source, not always terminated
  DWORD outputFlags[34];             // bytes 49 to 184: output destinations (non-zero = set)
};
#pragma pack(pop)
static_assert(sizeof(PrinterViewContext) == 185);
static_assert(offsetof(PrinterViewContext, options) == 1 && offsetof(PrinterViewContext, selection) == 5 &&
              offsetof(PrinterViewContext, trayKey) == 9 && offsetof(PrinterViewContext, outputFlags) == 49);

// The output-destination flag at a context byte offset (49 to 181, in steps of 4).
constexpr size_t View_FlagIndex(size_t offset) { return (offset - 49) / 4; }

// The installed units, from the selected items of the device options.
struct PrinterUnits {
  int feedUnit = 0;    // 3, 4, 5
  int inputUnit = 0;   // 1, 2
  int outputUnit = 0;  // 1 to 5
  bool coverSheet = false;
  bool zFold = false;
  bool fax = false;
  bool hdd = false;
  bool saddle = false;
};

// Option names and item keys compared without case; a selection past an option's items, or an
// option beyond the selection record's slots, selects nothing. A null context, table or
// selection record gives no units.
PrinterUnits View_BuildUnits(const PrinterViewContext* context);

// One bitmap drawn: its id and raster operation (SRCAND for layers and masks, SRCINVERT for
// highlight images).
struct ViewLayer {
  int id;
  DWORD rop;
};
// The layers of the picture in drawing order (without the HDD icon); answers how many were
// written (at most `capacity`).
size_t View_ComposeLayers(const PrinterViewContext* context, const PrinterUnits& units, ViewLayer* out, size_t capacity);
inline constexpr size_t kMaxViewLayers = 12;

// Draws the picture; a null DC or rectangle draws nothing.
void View_DrawPrinterView(HDC dc, const RECT* rectangle, const PrinterViewContext* context);

extern "C" VLDR_EXPORT void WINAPI DrawPrinterView(HDC dc, const RECT* rectangle, const PrinterViewContext* context);
