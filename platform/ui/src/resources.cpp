// The modules' resources: dialog templates, bitmap files, icon files and animations registered by each
// module under its instance, and the conversion of dialog units to pixels.
#include "resources.h"
#include "window_table.h"

#include <plat/gdi_raster.h>
#include <win/sync.h>
#include <win/user.h>

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace plat::ui {
namespace {

// Orders the maps by module first and then by id, so two modules may use the same id without
// meeting.
struct Key {
  uintptr_t module;
  int id;
  auto operator<=>(const Key&) const = default;
};

// Guards all four maps. The Find functions return copies, so nothing refers into a map once the
// lock is released.
std::mutex g_lock;
// The maps are allocated and not deleted, so code that runs while the process exits can still
// reach them.
std::map<Key, DialogTemplate>& g_dialogs = *new std::map<Key, DialogTemplate>();
std::map<Key, std::vector<BYTE>>& g_bitmaps = *new std::map<Key, std::vector<BYTE>>();
std::map<Key, IconFiles>& g_icons = *new std::map<Key, IconFiles>();
std::map<Key, AnimationFrames>& g_animations = *new std::map<Key, AnimationFrames>();

// Put together byte by byte, so p needs no alignment and the host's byte order does not matter.
// The bytes 38 00 00 00 (hex) give 56.
uint32_t Le32(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The frame count of an AVI file: "RIFF" size "AVI ", then a "LIST" "hdrl" whose first chunk is
// the main header "avih" (56 bytes, the total frames at byte 16). Sizes are checked against the
// file, so a short or inflated file is refused.
std::optional<DWORD> AviFrames(const BYTE* f, size_t size) {
  // The least a file can hold is 88 bytes: RIFF header 12, LIST header 12, chunk header 8, main
  // header 56. Past this check the fixed offsets below lie inside the file and the subtractions
  // from size cannot wrap.
  if (!f || size < 12 + 12 + 8 + 56) return std::nullopt;
  if (std::memcmp(f, "RIFF", 4) != 0 || std::memcmp(f + 8, "AVI ", 4) != 0) return std::nullopt;
  // The RIFF size counts what follows the first 8 bytes. It may be smaller than the file, so extra
  // bytes at the end are accepted.
  if (Le32(f + 4) > size - 8 || Le32(f + 4) < 4) return std::nullopt;
  const BYTE* list = f + 12;
  if (std::memcmp(list, "LIST", 4) != 0 || std::memcmp(list + 8, "hdrl", 4) != 0) return std::nullopt;
  const uint32_t listSize = Le32(list + 4);
  // The list size counts from "hdrl" on, so it is at least 4 + 8 + 56 = 68. That content starts at
  // byte 20, which leaves at most size - 20.
  if (listSize < 4 + 8 + 56 || listSize > size - 12 - 8) return std::nullopt;
  const BYTE* avih = list + 12;
  if (std::memcmp(avih, "avih", 4) != 0 || Le32(avih + 4) < 56 || Le32(avih + 4) > listSize - 4 - 8)
    return std::nullopt;
  // The chunk starts at byte 24 and its data at 32, so the count is read from byte 48 of the file.
  return Le32(avih + 8 + 16);
}

Key KeyOf(HINSTANCE module, int id) { return {reinterpret_cast<uintptr_t>(module), id}; }

// Tests a file by decoding it and throwing the bitmap away, so a file is stored only if the
// decoder used at load time has accepted it.
bool IsBmp(const BYTE* bytes, size_t size) {
  HBITMAP probe = plat::gdi::BitmapFromBmp(bytes, size);
  if (!probe) return false;
  DeleteObject(probe);
  return true;
}

}  // namespace

// Horizontal units are quarters of 6 pixels and vertical ones eighths of 13, the base units
// GetDialogBaseUnits reports. MulDiv rounds to the nearest: {0,0,50,14} becomes {0,0,75,23}, the
// last from 22.75.
RECT DialogUnitsToPixels(const RECT& u) {
  auto x = [](LONG v) { return static_cast<LONG>(MulDiv(v, 6, 4)); };
  auto y = [](LONG v) { return static_cast<LONG>(MulDiv(v, 13, 8)); };
  return {x(u.left), y(u.top), x(u.right), y(u.bottom)};
}

void RegisterDialogTemplate(HINSTANCE module, int id, const DialogTemplate& dialog) {
  std::lock_guard<std::mutex> g(g_lock);
  // Registering the same id again replaces the earlier template.
  g_dialogs[KeyOf(module, id)] = dialog;
}

bool RegisterBitmapResource(HINSTANCE module, int id, const BYTE* bmp, size_t size) {
  // Decoded before the lock is taken, so other threads do not wait for it. The bytes are then
  // copied, and the caller may free its own.
  if (!IsBmp(bmp, size)) return false;
  std::lock_guard<std::mutex> g(g_lock);
  g_bitmaps[KeyOf(module, id)] = std::vector<BYTE>(bmp, bmp + size);
  return true;
}

bool RegisterIconResource(HINSTANCE module, int id, const BYTE* colour, size_t colourSize, const BYTE* mask,
                          size_t maskSize) {
  // Both files must decode before either is stored, so an icon entry is never half filled.
  if (!IsBmp(colour, colourSize) || !IsBmp(mask, maskSize)) return false;
  std::lock_guard<std::mutex> g(g_lock);
  g_icons[KeyOf(module, id)] = {std::vector<BYTE>(colour, colour + colourSize), std::vector<BYTE>(mask, mask + maskSize)};
  return true;
}

bool RegisterAnimationResource(HINSTANCE module, int id, const BYTE* avi, size_t size) {
  // Only the frame count is kept; the AVI data itself is not stored.
  const std::optional<DWORD> frames = AviFrames(avi, size);
  if (!frames) return false;
  std::lock_guard<std::mutex> g(g_lock);
  g_animations[KeyOf(module, id)] = {*frames};
  return true;
}

std::optional<AnimationFrames> FindAnimationResource(HINSTANCE module, int id) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_animations.find(KeyOf(module, id));
  if (it == g_animations.end()) return std::nullopt;
  return it->second;
}

// The four maps are cleared under one hold of the lock, so another thread sees either all of the
// module's resources or none. Copies already handed out stay usable.
void UnregisterResources(HINSTANCE module) {
  std::lock_guard<std::mutex> g(g_lock);
  const uintptr_t m = reinterpret_cast<uintptr_t>(module);
  std::erase_if(g_dialogs, [&](const auto& e) { return e.first.module == m; });
  std::erase_if(g_bitmaps, [&](const auto& e) { return e.first.module == m; });
  std::erase_if(g_icons, [&](const auto& e) { return e.first.module == m; });
  std::erase_if(g_animations, [&](const auto& e) { return e.first.module == m; });
}

std::optional<DialogTemplate> FindDialogTemplate(HINSTANCE module, LPCWSTR name) {
  // Templates are registered by number only, so a name given as a string finds nothing. For a
  // number the pointer's value is the id.
  if (!IS_INTRESOURCE(name)) return std::nullopt;
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_dialogs.find(KeyOf(module, static_cast<int>(reinterpret_cast<uintptr_t>(name))));
  if (it == g_dialogs.end()) return std::nullopt;
  return it->second;
}

HBITMAP LoadBitmapResource(HINSTANCE module, int id) {
  std::vector<BYTE> bytes;
  {
    // The lock covers only the search and the copy. Decoding works on the copy afterwards, so it
    // neither holds up other threads nor depends on the entry staying registered. The caller owns
    // the bitmap it gets.
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_bitmaps.find(KeyOf(module, id));
    if (it == g_bitmaps.end()) return nullptr;
    bytes = it->second;
  }
  return plat::gdi::BitmapFromBmp(bytes.data(), bytes.size());
}

std::optional<IconFiles> FindIconResource(HINSTANCE module, int id) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_icons.find(KeyOf(module, id));
  if (it == g_icons.end()) return std::nullopt;
  return it->second;
}

}  // namespace plat::ui
