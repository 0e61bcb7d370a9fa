// The printer view (see the header). The units, the layers of each output unit and the
// highlight pairs are tables of data; drawing loads each bitmap from VLDRPROC's resources and
// centres it on the picture, all into one off-screen bitmap that is copied to the caller's DC
// once. Every bitmap, context and font made for a drawing is released before it returns.
#include "printer_view.h"

#include "bin_staple_media_caps.h"
#include "device_option_table.h"
#include "module_handles.h"
#include "option_item.h"

#include <win/gdi_drawing.h>
#include <win/gdi_fonts.h>
#include <win/text.h>
#include <win/user.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// --- units ------------------------------------------------------------------------------------------

enum class Unit { Feed, Input, Output, CoverSheet, ZFold, Fax, Hdd, Saddle };

// One row says which value a unit takes when `item` is the selected item of `option`.
struct UnitKey {
  const char* option;
  const char* item;
  Unit unit;
  int value;
};
// Rows of one option must name the same unit, because View_BuildUnits takes the unit from
// whichever row of the option it met last. The four Z-fold items share the value 1, as the picture
// distinguishes only fitted from not fitted.
constexpr UnitKey kUnitKeys[] = {
    {"OpInTrayDBUnit", "OpInTrayDBUnit1", Unit::Feed, 3},    {"OpInTrayDBUnit", "OpInTrayDBUnit2", Unit::Feed, 4},
    {"OpInTrayDBUnit", "OpInTrayDBUnit3", Unit::Feed, 5},    {"OpInTrayUnit", "OpInTrayUnit1", Unit::Input, 1},
    {"OpInTrayUnit", "OpInTrayUnit2", Unit::Input, 2},       {"OpOutTrayUnit", "OpOutTrayUnit1", Unit::Output, 1},
    {"OpOutTrayUnit", "OpOutTrayUnit2", Unit::Output, 2},    {"OpOutTrayUnit", "OpOutTrayUnit3", Unit::Output, 3},
    {"OpOutTrayUnit", "OpOutTrayUnit4", Unit::Output, 4},    {"OpOutTrayUnit", "OpOutTrayUnit5", Unit::Output, 5},
    {"OpCoverSheetUnit", "OpCoverSheetUnit1", Unit::CoverSheet, 1},
    {"OpZFoldUnit", "OpZFoldUnit1", Unit::ZFold, 1},         {"OpZFoldUnit", "OpZFoldUnit2", Unit::ZFold, 1},
    {"OpZFoldUnit", "OpZFoldUnit3", Unit::ZFold, 1},         {"OpZFoldUnit", "OpZFoldUnit4", Unit::ZFold, 1},
    {"OpFAXUnit", "EnaOpFAXKit", Unit::Fax, 1},              {"OpHDD", "EnaOpHDD", Unit::Hdd, 1},
    {"OpSaddleKit", "SaddleKit1", Unit::Saddle, 1},          {"OpSaddleKit", "SaddleKit2", Unit::Saddle, 1},
};

constexpr size_t kNameChars = sizeof(DeviceOptionRecord{}.name);

bool NameIs(const DeviceOptionRecord& r, std::string_view name) { return Opt_FieldEqualsNoCase(r.name, kNameChars, name); }

// A value of 0 clears the unit, so when the table lists an option twice the later record decides,
// even if it selects nothing known.
void SetUnit(PrinterUnits& u, Unit unit, int value) {
  switch (unit) {
    case Unit::Feed: u.feedUnit = value; break;
    case Unit::Input: u.inputUnit = value; break;
    case Unit::Output: u.outputUnit = value; break;
    case Unit::CoverSheet: u.coverSheet = value != 0; break;
    case Unit::ZFold: u.zFold = value != 0; break;
    case Unit::Fax: u.fax = value != 0; break;
    case Unit::Hdd: u.hdd = value != 0; break;
    case Unit::Saddle: u.saddle = value != 0; break;
  }
}

// --- layers -----------------------------------------------------------------------------------------

constexpr int kBody = 102, kNoFeedUnit = 103;
constexpr int kHddAbsent = 601, kHddPresent = 602;
constexpr int kHddMargin = 8, kNameMargin = 4, kNamePoints = 9;

// The output unit's layer by [unit - 1][Z-fold][saddle][cover sheet].
constexpr int kOutputLayers[5][2][2][2] = {
    {{{250, 250}, {250, 250}}, {{250, 250}, {250, 250}}},
    {{{261, 261}, {262, 262}}, {{261, 261}, {262, 262}}},
    {{{271, 274}, {272, 275}}, {{278, 276}, {273, 277}}},
    {{{280, 280}, {281, 281}}, {{282, 282}, {283, 283}}},
    {{{284, 284}, {284, 284}}, {{284, 284}, {284, 284}}},
};

// The mask must be drawn first: SRCAND blackens the shape and keeps what lies under the mask's
// white, then SRCINVERT puts the image into the black area.
struct Pair {
  int mask;
  int image;
};

// Paper-source pairs: the key, the unit the pair depends on and the values that unit may have
// (empty: any value).
enum class Step { Feed, Input };
struct SourcePair {
  Step step;
  const char* key;
  std::initializer_list<int> units;
  Pair pair;
};
// InTray3 has two rows because its place in the picture depends on the feed unit: 3 and 4 use pair
// 216/215, 5 uses 232/231. Keys with an empty unit list occur under both steps and so match twice.
const SourcePair kSourcePairs[] = {
    {Step::Feed, "InTray1", {}, {212, 211}},        {Step::Feed, "InTray2", {}, {214, 213}},
    {Step::Feed, "InTrayManual", {}, {220, 219}},   {Step::Feed, "InTray3", {3, 4}, {216, 215}},
    {Step::Feed, "InTray3", {5}, {232, 231}},       {Step::Feed, "InTray4", {4}, {218, 217}},
    {Step::Input, "InTray1", {}, {212, 211}},       {Step::Input, "InTray2", {}, {214, 213}},
    {Step::Input, "InTrayManual", {}, {220, 219}},  {Step::Input, "InTrayLCT", {1}, {202, 201}},
    {Step::Input, "InTrayLCT", {2}, {204, 203}},
};

// Output-destination pairs by output unit and Z-fold (-1: either), in order of precedence: the
// first whose flags (context offsets) include a set one decides.
struct DestinationPair {
  // Has to equal PrinterUnits::outputUnit; 0 has no row, so a printer without an output unit gets
  // no destination highlight.
  int outputUnit;
  int zFold;
  std::initializer_list<size_t> flags;
  Pair pair;
};
#define VLDR_ANY_TRAY_FLAG 89, 105, 169, 173, 109, 177, 181
// Order matters within a unit: with unit 2 and the flags at 49 and 57 both set, the row for 49
// comes first and pair 351/350 is drawn alone.
const DestinationPair kDestinationPairs[] = {
    {1, -1, {49}, {301, 300}},
    {2, -1, {49}, {351, 350}},
    {2, -1, {53}, {353, 352}},
    {2, -1, {57}, {405, 404}},
    {2, -1, {89, 105}, {355, 354}},
    {3, 0, {49}, {451, 450}},
    {3, 0, {53}, {453, 452}},
    {3, 0, {VLDR_ANY_TRAY_FLAG}, {455, 454}},
    {3, 0, {93}, {463, 462}},
    {3, 0, {97}, {465, 464}},
    {3, 1, {49}, {457, 456}},
    {3, 1, {53, 133, 137}, {459, 458}},
    {3, 1, {VLDR_ANY_TRAY_FLAG}, {461, 460}},
    {3, 1, {93}, {467, 466}},
    {3, 1, {97}, {469, 468}},
    {4, 0, {49}, {501, 500}},
    {4, 0, {53}, {503, 502}},
    {4, 0, {57}, {505, 504}},
    {4, 0, {VLDR_ANY_TRAY_FLAG}, {507, 506}},
    {4, 1, {49}, {509, 508}},
    {4, 1, {53}, {511, 510}},
    {4, 1, {57, 133, 137}, {513, 512}},
    {4, 1, {VLDR_ANY_TRAY_FLAG}, {515, 514}},
    {5, -1, {49}, {551, 550}},
    {5, -1, {53}, {553, 552}},
};
#undef VLDR_ANY_TRAY_FLAG

// `count` goes on rising past `capacity` while nothing more is stored, so it tells how many layers
// were wanted. A reader of `out` must clamp it first, as View_DrawPrinterView does.
struct LayerWriter {
  ViewLayer* out;
  size_t capacity;
  size_t count = 0;
  void Add(int id, DWORD rop) {
    if (count < capacity) out[count] = {id, rop};
    ++count;
  }
  void Add(Pair p) {
    Add(p.mask, SRCAND);
    Add(p.image, SRCINVERT);
  }
};

// Turns a context offset into an array index: 89 gives (89 - 49) / 4 = 10.
bool FlagSet(const PrinterViewContext& c, size_t offset) { return c.outputFlags[View_FlagIndex(offset)] != 0; }

// --- drawing ----------------------------------------------------------------------------------------

// Blits one bitmap of VLDRPROC's resources centred at (x, y) through the shared source context;
// a bitmap that does not load is left out.
void DrawCentred(HDC target, HDC source, int id, int x, int y, DWORD rop, bool fromRight = false) {
  HBITMAP bitmap = LoadBitmapW(Mod_GetInstance(), MAKEINTRESOURCEW(id));
  if (!bitmap) return;
  BITMAP info{};
  // Without a source context nothing is drawn, but the bitmap loaded above is still deleted below.
  if (source && GetObjectW(bitmap, sizeof info, &info)) {
    // For fromRight, (x, y) ends up as the icon's top right corner: with x = 292 and a width of
    // 16, cx is 284 and the blit covers 276 to 292.
    const int w = info.bmWidth, h = info.bmHeight;
    // The HDD icon's point is its centre measured in from the right and top edges.
    const int cx = fromRight ? x - w / 2 : x, cy = fromRight ? y + h / 2 : y;
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(target, cx - w / 2, cy - h / 2, w, h, source, 0, 0, rop);
    // The bitmap has to leave the context before DeleteObject, which fails on a bitmap that is
    // still selected.
    SelectObject(source, old);
  }
  DeleteObject(bitmap);
}

// The display name of the selected machine, when the model lists more than one.
bool MachineName(const PrinterViewContext* c, WCHAR* name, size_t capacity) {
  if (!c || !c->options || !c->selection) return false;
  for (size_t i = 0; c->options[i].name[0]; ++i) {
    // Only the first OpMachine option is looked at; from there each path returns.
    if (!NameIs(c->options[i], "OpMachine")) continue;
    const BYTE* items = c->options[i].items;
    size_t count = 0;
    while (items && !Opt_ItemKeyEmpty(items + count * kDeviceOptionItemSize)) ++count;
    // A single machine needs no name in the picture, so one item, or none, gives no text.
    const BYTE* item = count > 1 ? Opt_SelectedItem(c->options, i, c->selection) : nullptr;
    if (!item) return false;
    Opt_GetWide(item, option_field::kText, option_field::kTextChars, name, capacity);
    return name[0] != 0;
  }
  return false;
}

void DrawMachineName(HDC target, const RECT& r, const WCHAR* name) {
  LOGFONTW font{};
  if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return;
  font.lfWeight = FW_BOLD;
  // A negative height asks for the character height without internal leading. 9 points at 96 dpi
  // give -(9 × 96 / 72) = -12.
  font.lfHeight = -MulDiv(kNamePoints, GetDeviceCaps(target, LOGPIXELSY), 72);
  HFONT bold = CreateFontIndirectW(&font);
  if (!bold) return;
  HGDIOBJ old = SelectObject(target, bold);
  const int mode = SetBkMode(target, TRANSPARENT);
  TextOutW(target, r.left + kNameMargin, r.top + kNameMargin, name,
           static_cast<int>(win::StrLenBounded(name, option_field::kTextChars)));
  SetBkMode(target, mode);
  SelectObject(target, old);
  DeleteObject(bold);
}

}  // namespace

// Walks the device options up to the empty name and matches each against kUnitKeys. If
// OpOutTrayUnit has OpOutTrayUnit3 selected, outputUnit becomes 3; a selected item without a row
// sets the unit to 0.
PrinterUnits View_BuildUnits(const PrinterViewContext* context) {
  PrinterUnits u;
  if (!context || !context->options || !context->selection) return u;
  for (size_t i = 0; context->options[i].name[0]; ++i) {
    const DeviceOptionRecord& option = context->options[i];
    const BYTE* item = Opt_SelectedItem(context->options, i, context->selection);
    bool named = false;
    int value = 0;
    Unit unit = Unit::Feed;
    for (const UnitKey& k : kUnitKeys) {
      if (!NameIs(option, k.option)) continue;
      named = true;
      unit = k.unit;
      if (item && Opt_FieldEqualsNoCase(Opt_ItemKey(item), option_field::kKeyChars, k.item)) value = k.value;
    }
    // Options that the table does not name must leave the units alone; otherwise the initial
    // Unit::Feed with value 0 would wipe the feed unit.
    if (named) SetUnit(u, unit, value);
  }
  return u;
}

// Writes the layers from back to front: body, feed, input and output unit, then the source and
// destination highlights. The body and a feed layer are there even when no unit is fitted.
size_t View_ComposeLayers(const PrinterViewContext* context, const PrinterUnits& u, ViewLayer* out, size_t capacity) {
  LayerWriter w{out, capacity};
  w.Add(kBody, SRCAND);
  // Feed units 3, 4 and 5 map to bitmaps 161, 162 and 163; other values show the printer without a
  // feed unit.
  w.Add(u.feedUnit >= 3 && u.feedUnit <= 5 ? 161 + (u.feedUnit - 3) : kNoFeedUnit, SRCAND);
  if (u.inputUnit == 1 || u.inputUnit == 2) w.Add(150 + u.inputUnit, SRCAND);
  // The range check guards the table index. Unit 3 with Z-fold, saddle and cover sheet reads
  // [2][1][1][1], which is 277.
  if (u.outputUnit >= 1 && u.outputUnit <= 5)
    w.Add(kOutputLayers[u.outputUnit - 1][u.zFold][u.saddle][u.coverSheet], SRCAND);
  if (!context || !context->highlight) return w.count;

  // The key lies within its 40 bytes whether or not the caller ended it there.
  char key[sizeof context->trayKey + 1] = {};
  // The extra zero byte of `key` ends the string even when the tray key fills its 40 bytes.
  std::memcpy(key, context->trayKey, sizeof context->trayKey);
  // InTray1, InTray2 and InTrayManual match in both steps, so their pair is listed twice. The
  // longest list is then 4 units + 4 source + 2 destination layers = 10, within kMaxViewLayers.
  for (Step step : {Step::Feed, Step::Input}) {
    const int unit = step == Step::Feed ? u.feedUnit : u.inputUnit;
    for (const SourcePair& p : kSourcePairs) {
      if (p.step != step || !win::StrEqualNoCase(key, p.key)) continue;
      if (p.units.size() && std::find(p.units.begin(), p.units.end(), unit) == p.units.end()) continue;
      w.Add(p.pair);
    }
  }
  for (const DestinationPair& p : kDestinationPairs) {
    if (p.outputUnit != u.outputUnit || (p.zFold >= 0 && p.zFold != static_cast<int>(u.zFold))) continue;
    if (std::any_of(p.flags.begin(), p.flags.end(), [&](size_t f) { return FlagSet(*context, f); })) {
      w.Add(p.pair);
      break;
    }
  }
  return w.count;
}

void View_DrawPrinterView(HDC dc, const RECT* rectangle, const PrinterViewContext* context) {
  if (!dc || !rectangle) return;
  const RECT r = *rectangle;
  const int width = std::abs(r.right - r.left), height = std::abs(r.bottom - r.top);
  const PrinterUnits units = View_BuildUnits(context);

  HDC memory = CreateCompatibleDC(dc);
  // Made compatible with `dc`, not `memory`: a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with it would be monochrome too.
  HBITMAP picture = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  HGDIOBJ oldPicture = nullptr;
  HDC target = dc;
  if (memory && picture) {
    oldPicture = SelectObject(memory, picture);
    target = memory;
  } else if (memory) {
    // Without an off-screen bitmap the picture is drawn straight into `dc`; the null `memory`
    // makes the end skip the copy.
    DeleteDC(memory);
    memory = nullptr;
  }

  // The white ground is needed because SRCAND can only darken: over white, the first layer appears
  // in its own colours.
  FillRect(target, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HDC source = CreateCompatibleDC(target);
  ViewLayer layers[kMaxViewLayers];
  const size_t count = std::min(View_ComposeLayers(context, units, layers, kMaxViewLayers), kMaxViewLayers);
  const int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
  for (size_t i = 0; i < count; ++i) DrawCentred(target, source, layers[i].id, cx, cy, layers[i].rop);
  // Drawn after the highlights, and in both states: a missing HDD has its own bitmap.
  DrawCentred(target, source, units.hdd ? kHddPresent : kHddAbsent, r.right - kHddMargin, r.top + kHddMargin, SRCAND,
              true);
  if (source) DeleteDC(source);

  WCHAR name[option_field::kTextChars + 1] = {};
  if (MachineName(context, name, std::size(name))) DrawMachineName(target, r, name);

  if (memory) {
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back into the context first, so that the picture can be deleted.
    SelectObject(memory, oldPicture);
    DeleteObject(picture);
    DeleteDC(memory);
  }
}

// C linkage keeps the exported name free of C++ mangling; the work is done in
// View_DrawPrinterView.
extern "C" VLDR_EXPORT void WINAPI DrawPrinterView(HDC dc, const RECT* rectangle, const PrinterViewContext* context) {
  View_DrawPrinterView(dc, rectangle, context);
}
