// Image lists: icons of one size kept as the list's own copies, drawn with their masks.
#include "window_table.h"

#include <win/commctrl.h>
#include <win/error.h>

#include <map>
#include <utility>
#include <mutex>
#include <vector>

namespace plat::ui {
namespace {

// Keeps a table of image lists, each holding private icon copies scaled to the list's size. Adding
// an icon goes through CopyIconScaled and drawing through DrawIconEx, both called with no list
// lock held. g_lock guards the table and the lists in it.
struct ImageList {
  int cx = 16, cy = 16;
  std::vector<HICON> images;  // private copies, destroyed with the list
};

std::mutex g_lock;
std::map<uintptr_t, ImageList>& g_lists = *new std::map<uintptr_t, ImageList>();
uintptr_t g_next = 0x40000;

// The caller must hold g_lock, and may use the pointer only while it does, since ImageList_Destroy
// erases the entry.
ImageList* Lookup(HIMAGELIST list) {
  auto it = g_lists.find(reinterpret_cast<uintptr_t>(list));
  return it == g_lists.end() ? nullptr : &it->second;
}

}  // namespace
}  // namespace plat::ui

using namespace plat::ui;

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0 || cx > 256 || cy > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_lock);
  const uintptr_t h = g_next;
  g_next += 4;
  g_lists[h] = ImageList{cx, cy, {}};
  return reinterpret_cast<HIMAGELIST>(h);
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list) {
  // The icons are moved out under the lock and destroyed after it is released.
  std::vector<HICON> images;
  {
    std::lock_guard<std::mutex> g(g_lock);
    ImageList* l = Lookup(list);
    if (!l) return FALSE;
    images = std::move(l->images);
    g_lists.erase(reinterpret_cast<uintptr_t>(list));
  }
  for (HICON icon : images) DestroyIcon(icon);
  return TRUE;
}

// Index -1 appends; an existing index replaces that image. The caller keeps its own icon, as the
// list stores a scaled copy.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  int cx, cy;
  {
    std::lock_guard<std::mutex> g(g_lock);
    ImageList* l = Lookup(list);
    if (!l || index < -1 || index >= static_cast<int>(l->images.size())) return -1;
    cx = l->cx;
    cy = l->cy;
  }
  HICON copy = CopyIconScaled(icon, cx, cy);
  if (!copy) return -1;
  HICON replaced = nullptr;
  int at;
  {
    std::lock_guard<std::mutex> g(g_lock);
    // Looked up again because the list may have been destroyed while the copy was made without the
    // lock.
    ImageList* l = Lookup(list);
    if (!l) {
      DestroyIcon(copy);
      return -1;
    }
    if (index == -1) {
      l->images.push_back(copy);
      at = static_cast<int>(l->images.size()) - 1;
    } else {
      // The index checked earlier still holds: a list's images are not removed singly, so the
      // vector does not shrink while the list exists.
      replaced = std::exchange(l->images[static_cast<size_t>(index)], copy);
      at = index;
    }
  }
  if (replaced) DestroyIcon(replaced);
  return at;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST list) {
  std::lock_guard<std::mutex> g(g_lock);
  ImageList* l = Lookup(list);
  return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  std::lock_guard<std::mutex> g(g_lock);
  ImageList* l = Lookup(list);
  if (!l || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  HICON icon;
  int cx, cy;
  {
    std::lock_guard<std::mutex> g(g_lock);
    ImageList* l = Lookup(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    // Handle and size are taken out under the lock, and the drawing runs without it.
    icon = l->images[static_cast<size_t>(index)];
    cx = l->cx;
    cy = l->cy;
  }
  return DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
}
