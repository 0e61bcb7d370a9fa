// Icons: a colour bitmap and a mask of one size. The system's warning icon (IDI_WARNING, 32515)
// is the layer's own drawing, shared: destroying it changes nothing. Module icons come from the
// module's registered bitmap files. DrawIconEx scales both bitmaps to the asked size and draws
// the mask with SRCAND, then the colour with SRCINVERT, as the system does.
#include "resources.h"
#include "window_table.h"

#include <win/error.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>
#include <plat/ui_testing.h>

#include <map>
#include <mutex>

namespace plat::ui {
namespace {

// Keeps a table of icon records behind made-up handle values, and loads, scales, draws and
// destroys icons through it. New records enter through AddIcon, which hands out the handle. The
// drawing, copying and destroying calls take a copy of the record with FindIcon and do their
// bitmap work after the lock is released. A record that is not shared owns its two bitmaps until
// DestroyIcon deletes them. g_lock guards the table, the next handle value and the index of shared
// icons.
struct Icon {
  HBITMAP colour = nullptr;
  HBITMAP mask = nullptr;
  int width = 0, height = 0;
  // DestroyIcon reports success for a shared icon but keeps it, and LiveIcons leaves it out.
  bool shared = false;
};

std::mutex g_lock;
// Allocated and never deleted, so the map can still be used while static objects are destroyed at
// exit.
std::map<uintptr_t, Icon>& g_icons = *new std::map<uintptr_t, Icon>();
// Handles run 0x30000, 0x30004 and so on and are not reused, so the handle of a destroyed icon
// fails the lookup instead of naming a newer icon.
uintptr_t g_next = 0x30000;
// Module and resource id to the handle LoadImageW gave out for LR_SHARED.
std::map<std::pair<uintptr_t, int>, HICON>& g_sharedByName = *new std::map<std::pair<uintptr_t, int>, HICON>();

// Takes over both bitmaps of the record. It locks g_lock itself, and the mutex is not recursive,
// so the caller must not hold it.
HICON AddIcon(Icon icon) {
  std::lock_guard<std::mutex> g(g_lock);
  const uintptr_t h = g_next;
  g_next += 4;
  g_icons[h] = icon;
  return reinterpret_cast<HICON>(h);
}

// The warning sign: a yellow triangle with a black border and exclamation mark, 32 × 32.
HICON MakeWarningIcon() {
  constexpr int kSize = 32;
  std::vector<uint32_t> colour(kSize * kSize, 0), mask(kSize * kSize, 0xFFFFFF);
  for (int y = 2; y < 30; ++y) {
    // Half the triangle's width in this row. At y = 16 it is 14 * 15 / 28 = 7.5, so x runs from 7
    // to 24, and 7, 8, 23 and 24 are border.
    const double half = (y - 2) * 15.0 / 28.0;
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - 16.0;
      if (dx < -half - 1 || dx > half + 1) continue;
      const bool edge = dx < -half + 1 || dx > half - 1 || y >= 28 || y < 4;
      // Mask 0 clears the target pixel, so the XOR that follows leaves the icon's colour. Outside
      // the triangle the mask stays white and the colour 0, which leaves the target as it was.
      mask[static_cast<size_t>(y * kSize + x)] = 0;
      colour[static_cast<size_t>(y * kSize + x)] = edge ? 0x000000 : 0xFFD800;
    }
  }
  // The exclamation mark: a bar three pixels wide in rows 10 to 20, a gap in rows 21 and 22, and a
  // dot two pixels wide in rows 23 to 25.
  for (int y = 10; y < 26; ++y)
    for (int x = 15; x < 17 + (y < 21 ? 1 : 0); ++x)
      if (y < 21 || y >= 23) colour[static_cast<size_t>(y * kSize + x)] = 0;
  Icon icon{CreateBitmap(kSize, kSize, 1, 32, colour.data()), CreateBitmap(kSize, kSize, 1, 32, mask.data()), kSize,
            kSize, true};
  return AddIcon(icon);
}

// A copy of an icon's record; false (ERROR_INVALID_HANDLE) for a handle that is no icon.
bool FindIcon(HICON handle, Icon* icon) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_icons.find(reinterpret_cast<uintptr_t>(handle));
  if (it == g_icons.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  *icon = it->second;
  return true;
}

HICON SharedWarningIcon() {
  // A function-local static is initialised once even when threads race here, so callers share one
  // handle.
  static HICON icon = MakeWarningIcon();
  return icon;
}

// A copy of `source` scaled to width × height (nearest pixel); null when either fails.
HBITMAP ScaledBitmap(HBITMAP source, int width, int height) {
  int sw = 0, sh = 0;
  std::vector<uint32_t> px = plat::gdi::testing::PixelsOf(source, &sw, &sh);
  if (px.empty() || width <= 0 || height <= 0) return nullptr;
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Integer division rounds down to a source pixel inside the bitmap: from 32 to 16 wide, x = 5
  // reads column 10; from 16 to 32 wide, it reads column 2.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[static_cast<size_t>(y * width + x)] = px[static_cast<size_t>((y * sh / height) * sw + x * sw / width)];
  return CreateBitmap(width, height, 1, 32, out.data());
}

// A scaled copy of `source` selected into a new memory context.
struct Scaled {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  Scaled(HBITMAP source, int width, int height) : bitmap(ScaledBitmap(source, width, height)) {
    // A failed step leaves the later fields null, and ok() tells the caller.
    if (!bitmap) return;
    dc = CreateCompatibleDC(nullptr);
    if (dc) old = SelectObject(dc, bitmap);
  }
  ~Scaled() {
    // The bitmap must be out of the context before DeleteObject, since GDI does not delete a
    // bitmap that is still selected.
    if (dc && old) SelectObject(dc, old);
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
  bool ok() const { return dc && bitmap && old; }
};

}  // namespace
}  // namespace plat::ui

using namespace plat::ui;

// Each successful call with a module makes a new icon that the caller destroys; a null module
// reaches just the shared warning icon.
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
  if (!instance) {
    if (id == 32515) return SharedWarningIcon();
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::optional<IconFiles> files = FindIconResource(instance, id);
  if (!files) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Icon icon;
  icon.colour = plat::gdi::BitmapFromBmp(files->colour.data(), files->colour.size());
  icon.mask = plat::gdi::BitmapFromBmp(files->mask.data(), files->mask.size());
  BITMAP a{}, b{};
  // The sizes are read once both bitmaps exist, and must agree because the record has one width
  // and height for both.
  if (!icon.colour || !icon.mask || !GetObjectW(icon.colour, sizeof a, &a) || !GetObjectW(icon.mask, sizeof b, &b) ||
      a.bmWidth != b.bmWidth || a.bmHeight != b.bmHeight) {
    if (icon.colour) DeleteObject(icon.colour);
    if (icon.mask) DeleteObject(icon.mask);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  icon.width = a.bmWidth;
  icon.height = a.bmHeight;
  return AddIcon(icon);
}

// The two size arguments are ignored: an icon comes in the size of its bitmaps.
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int, int, UINT flags) {
  if (type == IMAGE_BITMAP) return LoadBitmapW(instance, name);
  if (type != IMAGE_ICON) return nullptr;
  if (!(flags & LR_SHARED) || !instance) return LoadIconW(instance, name);
  const auto key = std::make_pair(reinterpret_cast<uintptr_t>(instance), static_cast<int>(reinterpret_cast<uintptr_t>(name)));
  {
    // The lock covers just the lookup; LoadIconW below takes it again in AddIcon and would
    // deadlock if it were still held.
    std::lock_guard<std::mutex> g(g_lock);
    if (auto it = g_sharedByName.find(key); it != g_sharedByName.end()) return it->second;
  }
  HICON icon = LoadIconW(instance, name);
  if (!icon) return nullptr;
  std::lock_guard<std::mutex> g(g_lock);
  // Marked shared before the handle enters the index, so a caller's DestroyIcon cannot leave a
  // dead handle there.
  g_icons[reinterpret_cast<uintptr_t>(icon)].shared = true;
  g_sharedByName[key] = icon;
  return icon;
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  HBITMAP bitmap = LoadBitmapResource(instance, static_cast<int>(reinterpret_cast<uintptr_t>(name)));
  if (!bitmap) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return bitmap;
}

BOOL WINAPI DestroyIcon(HICON handle) {
  Icon icon;
  if (!FindIcon(handle, &icon)) return FALSE;
  if (icon.shared) return TRUE;
  {
    // The record goes before its bitmaps, so later lookups fail instead of returning deleted
    // bitmaps.
    std::lock_guard<std::mutex> g(g_lock);
    g_icons.erase(reinterpret_cast<uintptr_t>(handle));
  }
  DeleteObject(icon.colour);
  DeleteObject(icon.mask);
  return TRUE;
}

BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT flags) {
  Icon icon;
  if (!FindIcon(handle, &icon)) return FALSE;
  // Zero or less asks for the icon's own size, for each direction by itself.
  if (width <= 0) width = icon.width;
  if (height <= 0) height = icon.height;
  Scaled mask(icon.mask, width, height), colour(icon.colour, width, height);
  if (!mask.ok() || !colour.ok()) return FALSE;
  const COLORREF text = SetTextColor(dc, 0), back = SetBkColor(dc, RGB(255, 255, 255));
  if (flags & DI_MASK) BitBlt(dc, x, y, width, height, mask.dc, 0, 0, SRCAND);
  // After the mask, XOR adds the colour. Without DI_MASK the colour bitmap is copied whole, and
  // its transparent pixels overwrite the target too.
  if (flags & DI_IMAGE) BitBlt(dc, x, y, width, height, colour.dc, 0, 0, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  return TRUE;
}

namespace plat::ui {
// The copy has its own bitmaps and is not shared, even when the source is, so the caller must
// destroy it. A size of zero or less gives null.
HICON CopyIconScaled(HICON handle, int width, int height) {
  Icon icon;
  if (!FindIcon(handle, &icon)) return nullptr;
  Icon copy{ScaledBitmap(icon.colour, width, height), ScaledBitmap(icon.mask, width, height), width, height, false};
  if (!copy.colour || !copy.mask) {
    if (copy.colour) DeleteObject(copy.colour);
    if (copy.mask) DeleteObject(copy.mask);
    return nullptr;
  }
  return AddIcon(copy);
}
}  // namespace plat::ui

namespace plat::ui::testing {
// Counts the icons still to be destroyed, including the private copies held by image lists.
unsigned LiveIcons() {
  std::lock_guard<std::mutex> g(g_lock);
  unsigned n = 0;
  for (const auto& [h, icon] : g_icons) n += icon.shared ? 0 : 1;
  return n;
}
}  // namespace plat::ui::testing
