// The GDI object table and the calls every kind of object shares: creation of contexts,
// selection, deletion, stock objects, object descriptions and logical fonts.
//
// Handles count up from 0x10000 in steps of 4 and are never reused, so a deleted object's handle
// stays invalid. Stock objects are made on first use, never deleted and not counted as live.
#include <win/devmode.h>
#include <win/error.h>
#include <win/gdi.h>
#include <win/sync.h>
#include <win/text.h>
#include <plat/gdi_object.h>
#include <plat/gdi_testing.h>

#include <array>
#include <cstring>
#include <map>

namespace plat::gdi {
namespace {

// Keeps GDI objects in one map from handle value to shared pointer and runs the handle-based calls
// over it. A call looks its handle up under the table lock, then works on the object through its
// own shared pointer once that lock is free. Contexts hold handles, not pointers, in their
// selected slots, and an object's selection count says how many slots hold it. RegisterContext,
// SelectObject and DeleteDC keep slots and counts in step, and DeleteObject relies on the count to
// refuse an object still in use.
std::mutex g_tableLock;
// The map is allocated once and never destroyed, so lookups still work while other static objects
// are torn down at exit. Callers hold g_tableLock.
std::map<uintptr_t, std::shared_ptr<GdiObject>>& Table() {
  static std::map<uintptr_t, std::shared_ptr<GdiObject>>& table = *new std::map<uintptr_t, std::shared_ptr<GdiObject>>();
  return table;
}
uintptr_t g_next = 0x10000;

std::mutex g_failLock;
unsigned g_failDc = 0;
unsigned g_failMemDc = 0;
DefaultBitmapFactory g_bitmapFactory = nullptr;

// Counts down to one injected failure. With the counter at 3, two creations pass (3 to 2, 2 to 1)
// and the third reaches 0 and fails; from then on 0 means that nothing is injected.
bool ConsumeFailure(DWORD type) {
  std::lock_guard<std::mutex> g(g_failLock);
  unsigned& counter = type == OBJ_MEMDC ? g_failMemDc : g_failDc;
  if (counter == 0) return false;
  return --counter == 0;
}

// A stock pen or brush: a kind and an index, described by the drawing part of the layer when it
// replaces them with its own objects.
class StockObject : public GdiObject {
 public:
  explicit StockObject(DWORD type) : type_(type) { stock = true; }
  DWORD Type() const override { return type_; }

 private:
  DWORD type_;
};

LOGFONTW StockFont(int index) {
  LOGFONTW lf{};
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
  bool fixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
  lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
  // SizedFace reads a negative height as an em of 11 pixels and a positive one as a cell of 16.
  lf.lfHeight = index == DEFAULT_GUI_FONT ? -11 : 16;
  win::StrCopy(lf.lfFaceName, LF_FACESIZE, fixed ? u"monospace" : u"sans-serif");
  return lf;
}

}  // namespace

// A null buffer asks for the size needed. A buffer that is too small gets 0 and no partial copy.
int FontObject::Describe(int size, void* buffer) const {
  if (!buffer) return sizeof(LOGFONTW);
  if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  std::memcpy(buffer, &logFont, sizeof(LOGFONTW));
  return sizeof(LOGFONTW);
}

// Slot::Count doubles as the answer for types that cannot be selected, such as contexts and
// palettes. Callers must test for it before using the result as an index.
Slot SlotOf(DWORD type) {
  switch (type) {
    case OBJ_FONT: return Slot::Font;
    case OBJ_BITMAP: return Slot::Bitmap;
    case OBJ_BRUSH: return Slot::Brush;
    case OBJ_PEN: return Slot::Pen;
    default: return Slot::Count;
  }
}

HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object) {
  if (!object) return nullptr;
  // One lock covers taking the number and storing the object, so two threads cannot get the same
  // handle.
  std::lock_guard<std::mutex> g(g_tableLock);
  uintptr_t value = g_next;
  g_next += 4;
  Table()[value] = std::move(object);
  return reinterpret_cast<HGDIOBJ>(value);
}

// The shared pointer is copied under the lock, so the object outlives a removal by another thread
// for as long as the caller holds it.
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle) {
  std::lock_guard<std::mutex> g(g_tableLock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  return it == Table().end() ? nullptr : it->second;
}

bool RemoveObject(HGDIOBJ handle) {
  // Declared before the guard so that it is destroyed after it: the object's destructor then runs
  // with the table unlocked and may use the table without deadlock.
  std::shared_ptr<GdiObject> doomed;
  std::lock_guard<std::mutex> g(g_tableLock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  if (it == Table().end()) return false;
  doomed = std::move(it->second);
  Table().erase(it);
  return true;
}

std::shared_ptr<DeviceContext> LookupDc(HDC dc) {
  std::shared_ptr<GdiObject> object = LookupObject(dc);
  // This type check is what makes the static cast below valid.
  if (!object || (object->Type() != OBJ_DC && object->Type() != OBJ_MEMDC)) return nullptr;
  return std::static_pointer_cast<DeviceContext>(object);
}

// An nth of 1 fails the next creation of that type, and 0 switches injection off.
void FailContextCreation(DWORD type, unsigned nth) {
  std::lock_guard<std::mutex> g(g_failLock);
  (type == OBJ_MEMDC ? g_failMemDc : g_failDc) = nth;
}

void SetDefaultBitmapFactory(DefaultBitmapFactory factory) { g_bitmapFactory = factory; }

namespace testing {
// Type 0 counts all types. Stock objects are left out, so their creation on first use does not
// shift a count taken before it.
unsigned LiveObjects(DWORD type) {
  std::lock_guard<std::mutex> g(g_tableLock);
  unsigned n = 0;
  for (const auto& [value, object] : Table())
    if (!object->stock && (type == 0 || object->Type() == type)) ++n;
  return n;
}
}  // namespace testing

}  // namespace plat::gdi

using namespace plat::gdi;

namespace {

bool IsDisplayName(LPCWSTR name) { return name && win::StrEqualNoCase(name, u"DISPLAY"); }

// Gives a new context the stock objects a fresh context starts with.
void SelectDefaults(DeviceContext& dc) {
  // Only handles are stored here; RegisterContext raises the counts. The bitmap slot is left to
  // CreateCompatibleDC.
  dc.selected[static_cast<int>(Slot::Font)] = GetStockObject(SYSTEM_FONT);
  dc.selected[static_cast<int>(Slot::Brush)] = GetStockObject(WHITE_BRUSH);
  dc.selected[static_cast<int>(Slot::Pen)] = GetStockObject(BLACK_PEN);
}

HDC RegisterContext(std::shared_ptr<DeviceContext> dc) {
  // Runs once all slots are filled, so each selected object is counted once. An empty slot finds
  // no object and is skipped.
  for (HGDIOBJ h : dc->selected)
    if (auto object = LookupObject(h)) ++object->selections;
  return static_cast<HDC>(RegisterObject(std::move(dc)));
}

}  // namespace

extern "C" {

HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init) {
  if (!IsDisplayName(driver) && !IsDisplayName(device)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Asked after the argument check, so a refused call does not use up the countdown.
  if (ConsumeFailure(OBJ_DC)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto dc = std::make_shared<DeviceContext>(false);
  SelectDefaults(*dc);
  return RegisterContext(std::move(dc));
}

HDC WINAPI CreateCompatibleDC(HDC reference) {
  std::shared_ptr<DeviceContext> base;
  if (reference) {
    base = LookupDc(reference);
    if (!base) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  if (ConsumeFailure(OBJ_MEMDC)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto dc = std::make_shared<DeviceContext>(true);
  // Without a reference the context keeps the resolution it was constructed with.
  if (base) {
    dc->dpiX = base->dpiX;
    dc->dpiY = base->dpiY;
  }
  SelectDefaults(*dc);
  if (g_bitmapFactory) dc->selected[static_cast<int>(Slot::Bitmap)] = g_bitmapFactory();
  return RegisterContext(std::move(dc));
}

BOOL WINAPI DeleteDC(HDC handle) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::recursive_mutex> g(dc->lock);
    for (HGDIOBJ& h : dc->selected) {
      if (auto object = LookupObject(h)) --object->selections;
      // Cleared under the context's lock, so a second thread that also looked this context up
      // cannot lower the counts twice.
      h = nullptr;
    }
  }
  RemoveObject(handle);
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ objectHandle) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  std::shared_ptr<GdiObject> object = LookupObject(objectHandle);
  if (!dc || !object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Slot slot = SlotOf(object->Type());
  // Bitmaps go into memory contexts only; a display context refuses them.
  if (slot == Slot::Count || (slot == Slot::Bitmap && !dc->IsMemory())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  HGDIOBJ& current = dc->selected[static_cast<int>(slot)];
  // Must come before the bitmap test: a bitmap already selected here has a count of 1 and would be
  // refused.
  if (current == objectHandle) return current;
  // A bitmap is drawn into by one context at a time.
  if (slot == Slot::Bitmap && !object->stock && object->selections > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HGDIOBJ previous = current;
  if (auto old = LookupObject(previous)) --old->selections;
  ++object->selections;
  current = objectHandle;
  return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  // Contexts have no slot and so fail here; they are deleted through DeleteDC.
  if (!object || SlotOf(object->Type()) == Slot::Count) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reports success but keeps the object, since GetStockObject goes on handing out the same
  // handle.
  if (object->stock) return TRUE;
  // A selected object stays alive and no error code is set. The caller must select something else
  // first.
  if (object->selections > 0) return FALSE;
  RemoveObject(handle);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->Type();
}

HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  Slot slot = SlotOf(type);
  if (!dc || slot == Slot::Count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  return dc->selected[static_cast<int>(slot)];
}

HGDIOBJ WINAPI GetStockObject(int index) {
  static std::mutex lock;
  static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
  // Without its own test, 9 would fall through to the font branch below.
  if (index < 0 || index > DEFAULT_GUI_FONT || index == 9) return nullptr;
  // Held while RegisterObject takes the table lock, so the order is this lock first, then the
  // table's. It also keeps two threads from making the same stock object twice.
  std::lock_guard<std::mutex> g(lock);
  HGDIOBJ& slot = stock[static_cast<size_t>(index)];
  if (slot) return slot;
  std::shared_ptr<GdiObject> object;
  // The branches depend on the order of the index constants: brushes up to NULL_BRUSH, then pens
  // up to NULL_PEN, with the palette picked out before the fonts.
  if (index <= NULL_BRUSH) {
    object = std::make_shared<StockObject>(OBJ_BRUSH);
  } else if (index <= NULL_PEN) {
    object = std::make_shared<StockObject>(OBJ_PEN);
  } else if (index == DEFAULT_PALETTE) {
    object = std::make_shared<StockObject>(OBJ_PAL);
  } else {
    auto font = std::make_shared<FontObject>(StockFont(index));
    font->stock = true;
    object = font;
  }
  slot = RegisterObject(std::move(object));
  return slot;
}

int WINAPI GetDeviceCaps(HDC handle, int index) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc) return 0;
  switch (index) {
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case HORZRES: return dc->width;
    case VERTRES: return dc->height;
    // Millimetres are pixels / dpi × 25.4, with both factors scaled by ten to stay in integers:
    // 1920 pixels at 96 dpi give 1920 × 254 / 960 = 508.
    case HORZSIZE: return MulDiv(dc->width, 254, dc->dpiX * 10);
    case VERTSIZE: return MulDiv(dc->height, 254, dc->dpiY * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
  }
}

int WINAPI GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->Describe(size, buffer);
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logFont) {
  if (!logFont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A face name needs its terminator inside the field: 32 characters or more are refused.
  if (win::StrLenBounded(logFont->lfFaceName, LF_FACESIZE) == LF_FACESIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTW copy = *logFont;
  return static_cast<HFONT>(RegisterObject(std::make_shared<FontObject>(copy)));
}

}  // extern "C"
