// Solid brushes, pens and the system colours with their shared brushes.
//
// The system colours are those of the classic light scheme; they are fixed, so that pictures of
// the layer stay the same from run to run.
#include <win/error.h>
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>

#include <array>
#include <cstring>
#include <mutex>

namespace plat::gdi {
namespace {

constexpr std::array<COLORREF, COLOR_INFOBK + 1> kSystemColours = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 128, 128),    // background
    RGB(0, 84, 227),     // active caption
    RGB(122, 150, 223),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application work space
    RGB(51, 153, 255),   // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(216, 228, 248),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3-D dark shadow
    RGB(227, 227, 227),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
};

// The stock brushes' colours, by stock index (NULL_BRUSH is hollow).
constexpr std::array<COLORREF, NULL_BRUSH> kStockBrushColours = {
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};

}  // namespace

int BrushObject::Describe(int size, void* buffer) const {
  struct LogBrush {
    UINT style;
    COLORREF colour;
    ULONG_PTR hatch;
  };
  if (!buffer) return sizeof(LogBrush);
  if (size < static_cast<int>(sizeof(LogBrush))) return 0;
  const LogBrush lb{null ? 1u : 0u, colour, 0};  // BS_SOLID or BS_NULL
  std::memcpy(buffer, &lb, sizeof lb);
  return sizeof(LogBrush);
}

bool BrushColour(HBRUSH handle, COLORREF* colour) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  if (!object || object->Type() != OBJ_BRUSH) return false;
  if (auto brush = std::dynamic_pointer_cast<BrushObject>(object)) {
    if (brush->null) return false;
    *colour = brush->colour;
    return true;
  }
  for (int i = 0; i < NULL_BRUSH; ++i)
    if (GetStockObject(i) == handle) {
      *colour = kStockBrushColours[static_cast<size_t>(i)];
      return true;
    }
  return false;
}

}  // namespace plat::gdi

using namespace plat::gdi;

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
  return static_cast<HBRUSH>(RegisterObject(std::make_shared<BrushObject>(colour & 0xFFFFFF)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HPEN>(RegisterObject(std::make_shared<PenObject>(style, width < 1 ? 1 : width, colour & 0xFFFFFF)));
}

DWORD WINAPI GetSysColor(int index) {
  if (index < 0 || index > COLOR_INFOBK) return 0;
  return kSystemColours[static_cast<size_t>(index)];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  if (index < 0 || index > COLOR_INFOBK) return nullptr;
  static std::mutex lock;
  static std::array<HBRUSH, COLOR_INFOBK + 1> brushes{};
  std::lock_guard<std::mutex> g(lock);
  HBRUSH& slot = brushes[static_cast<size_t>(index)];
  if (!slot) {
    auto brush = std::make_shared<BrushObject>(kSystemColours[static_cast<size_t>(index)]);
    brush->stock = true;
    slot = static_cast<HBRUSH>(RegisterObject(brush));
  }
  return slot;
}
