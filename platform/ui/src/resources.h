// The resource table of the modules (plat/ui_resources.h), read by the dialog and icon calls.
#pragma once

#include <plat/ui_resources.h>

#include <win/gdi_drawing.h>

#include <optional>

namespace plat::ui {
std::optional<DialogTemplate> FindDialogTemplate(HINSTANCE module, LPCWSTR name);
// A bitmap file registered under (module, id), decoded anew for each load.
HBITMAP LoadBitmapResource(HINSTANCE module, int id);
struct IconFiles {
  std::vector<BYTE> colour, mask;
};
std::optional<IconFiles> FindIconResource(HINSTANCE module, int id);
}  // namespace plat::ui
