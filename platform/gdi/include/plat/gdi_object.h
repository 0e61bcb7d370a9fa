// The layer's GDI object table, shared by the parts of the layer that add GDI objects (fonts,
// bitmaps, brushes, pens, the windowing layer's drawing). The system's code never includes this
// header: it sees handles only.
//
// Every object derives from GdiObject and names its OBJ_ type; the table hands out handles that
// are never reused while the process runs, so a stale handle is refused instead of reaching
// another object. A device context keeps the handle selected of each kind; objects selected
// somewhere may not be deleted.
#pragma once

#include <win/gdi.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace plat::gdi {

class GdiObject {
 public:
  virtual ~GdiObject() = default;
  // The OBJ_ value of the object's kind.
  virtual DWORD Type() const = 0;
  // GetObjectW's answer for this kind: bytes copied (or needed, for a null buffer), 0 on failure.
  virtual int Describe(int size, void* buffer) const { return 0; }

  bool stock = false;
  // Number of contexts the object is selected into.
  std::atomic<int> selections{0};
};

// The slots of a context, one per kind of selectable object.
enum class Slot { Font, Bitmap, Brush, Pen, Count };

class DeviceContext : public GdiObject {
 public:
  explicit DeviceContext(bool memory) : memory_(memory) {}
  DWORD Type() const override { return memory_ ? OBJ_MEMDC : OBJ_DC; }
  bool IsMemory() const { return memory_; }

  int dpiX = 96;
  int dpiY = 96;
  int width = 1024;  // the display's size in pixels
  int height = 768;
  // Guards the slots and whatever drawing state other parts of the layer keep per context.
  mutable std::recursive_mutex lock;
  HGDIOBJ selected[static_cast<int>(Slot::Count)] = {};
  // Drawing state that the drawing part of the layer attaches to the context.
  std::shared_ptr<void> drawingState;

 private:
  bool memory_;
};

class FontObject : public GdiObject {
 public:
  explicit FontObject(const LOGFONTW& lf) : logFont(lf) {}
  DWORD Type() const override { return OBJ_FONT; }
  int Describe(int size, void* buffer) const override;

  const LOGFONTW logFont;
  // The face the font engine chose for this font, kept once it is known.
  mutable std::mutex engineLock;
  mutable std::shared_ptr<void> engineData;
};

// The slot an object of the given OBJ_ type is selected into; Slot::Count when it is not
// selectable.
PLATAPI Slot SlotOf(DWORD type);

PLATAPI HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object);
// The object of a live handle, or null.
PLATAPI std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle);
// Removes a live handle from the table (the object lives on while someone holds it).
PLATAPI bool RemoveObject(HGDIOBJ handle);

// A live object of one kind, or null.
template <typename T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle, DWORD type) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  if (!object || object->Type() != type) return nullptr;
  return std::static_pointer_cast<T>(object);
}

// The context of a handle, display or memory; null when it is neither.
PLATAPI std::shared_ptr<DeviceContext> LookupDc(HDC dc);

// Makes a later context creation of the given kind (OBJ_DC or OBJ_MEMDC) fail: the n-th from now
// (1 = the next); 0 disables. For tests of the callers' failure paths.
PLATAPI void FailContextCreation(DWORD type, unsigned nth);

// The hook that makes a new memory context's initial 1×1 monochrome bitmap (the drawing part of
// the layer installs it; without one a memory context starts with no bitmap selected).
using DefaultBitmapFactory = HGDIOBJ (*)();
PLATAPI void SetDefaultBitmapFactory(DefaultBitmapFactory factory);

}  // namespace plat::gdi

namespace plat::gdi {
// The file of the face that draws a logical font (path and face index inside the file), as the
// font engine resolves it (plat/gdi_fonts.h); an empty path when no face is installed.
struct FaceFile {
  std::string path;
  int index = 0;
};
PLATAPI FaceFile FaceFileOf(const FontObject& font);
}  // namespace plat::gdi
