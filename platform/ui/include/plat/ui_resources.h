// Resources of a module: dialog templates, bitmaps, icons and animations that a module registers from its
// own constructor (beside VLDR_DLL_ENTRY) under its instance handle, and withdraws from its
// destructor. The layer copies what it is given; LoadBitmapW, LoadIconW, LoadImageW and the dialog
// calls find them by (instance, id).
#pragma once

#include <win/types.h>

#include <string>
#include <vector>

namespace plat::ui {

// One control of a dialog template; the rectangle is in dialog units.
struct DialogItemTemplate {
  int id;
  std::u16string className;
  DWORD style;
  std::u16string text;
  RECT rect;
};

struct DialogTemplate {
  DWORD style;
  std::u16string title;
  RECT rect;  // dialog units
  std::vector<DialogItemTemplate> items;
};

PLATAPI void RegisterDialogTemplate(HINSTANCE module, int id, const DialogTemplate& dialog);
// A bitmap file (converted at load; false when it is malformed).
PLATAPI bool RegisterBitmapResource(HINSTANCE module, int id, const BYTE* bmp, size_t size);
// An icon of a colour bitmap file and a mask bitmap file of the same size.
PLATAPI bool RegisterIconResource(HINSTANCE module, int id, const BYTE* colour, size_t colourSize, const BYTE* mask,
                                  size_t maskSize);
// An AVI animation (a RIFF "AVI " file with its main header; false when it is malformed).
PLATAPI bool RegisterAnimationResource(HINSTANCE module, int id, const BYTE* avi, size_t size);
PLATAPI void UnregisterResources(HINSTANCE module);

// Pixels of a dialog-unit rectangle (the layer's dialog font: 6 × 13 base units).
PLATAPI RECT DialogUnitsToPixels(const RECT& units);

}  // namespace plat::ui
