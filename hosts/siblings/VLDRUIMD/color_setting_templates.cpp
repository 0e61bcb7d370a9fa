// The templates of the colour-setting dialogs 122, 123, 124, 125, 128, 2505, 2506, 2507, 2508,
// 2589 and 2590. Their control ids are VLDRPROC's contract; the layout and the texts (which the
// model's display strings replace where it has them) are the module's own. A dialog is a row of
// object columns (image, text, graphics), each a group of rows {label, combo box or check box,
// warning icon}, or the Graphics radios in place of the graphics rows; an RGB-source row across
// the top in the dialogs with one source for all objects; the simulation group, the output
// profile group and the profile buttons below; the Default, OK, Cancel and Help buttons last.
// Only the icon controls a dialog draws are placed.
#include "color_setting_templates.h"

#include <plat/ui_resources.h>
#include <win/user.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using plat::ui::DialogItemTemplate;
using plat::ui::DialogTemplate;
using namespace uimd_templates;

constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;

// Rows of an object column: RGB source, colour matching, gray, destination, halftone, edge.
enum Row : unsigned { P = 1, M = 2, G = 4, D = 8, H = 16, E = 32 };

struct RowIds {
  Row row;
  int label, control, icon;
  const char16_t* text;
};
struct Column {
  int heading;
  const char16_t* title;
  RowIds rows[6];
};
constexpr Column kColumns[3] = {
    {1501, u"Image",
     {{P, 1502, 1504, 1503, u"RGB source:"}, {M, 1468, 1354, 1400, u"Colour matching:"}, {G, 1469, 1335, 1403, u"Gray:"},
      {D, 1597, 1599, 1601, u"Output profile:"}, {H, 1471, 1332, 1505, u"Halftone:"}, {E, 2509, 2509, 2513, u"Edge enhancement"}}},
    {1506, u"Text",
     {{P, 1507, 1509, 1508, u"RGB source:"}, {M, 1465, 1353, 1401, u"Colour matching:"}, {G, 1466, 1334, 1402, u"Gray:"},
      {D, 1589, 1592, 1594, u"Output profile:"}, {H, 1467, 1330, 1510, u"Halftone:"}, {E, 2510, 2510, 2514, u"Edge enhancement"}}},
    {1473, u"Graphics",
     {{P, 1511, 1513, 1512, u"RGB source:"}, {M, 1514, 1516, 1515, u"Colour matching:"}, {G, 1517, 1519, 1518, u"Gray:"},
      {D, 1582, 1584, 1587, u"Output profile:"}, {H, 1520, 1522, 1521, u"Halftone:"}, {E, 2511, 2511, 2515, u"Edge enhancement"}}},
};

struct Layout {
  int id;
  const char16_t* title;
  bool rgbRow;            // 1632 / 1634 / 1636 across the top
  unsigned columns[3];    // rows of the image, text and graphics columns
  bool radios;            // the Graphics radios in the graphics column
  bool simulation;        // 1523 group: 1524, 1627, 1526
  bool destination;       // 1630 group: 1525
  bool profileButtons;    // 1393, 1528
  std::initializer_list<int> icons;
  bool simulationHidden = false;  // the dialog hides its simulation group at its start
};

const Layout kLayouts[] = {
    {2507, u"Colour settings", false, {P | M | G | H, P | M | G | H, 0}, true, true, false, true,
     {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1527, 1529, 1530, 1629}},
    {2508, u"Colour settings", true, {M | G | H, M | G | H, 0}, true, false, false, false,
     {1400, 1401, 1402, 1403, 1505, 1510, 1636}},
    {2589, u"Colour settings", false, {P | M | G | H, P | M | G | H, P | M | G | H}, false, true, false, true,
     {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 1527, 1529, 1530, 1629}},
    {2590, u"Colour settings", true, {M | G | H, M | G | H, M | G | H}, false, false, false, false,
     {1400, 1401, 1402, 1403, 1510, 1515, 1518, 1521, 1636}},
    {2506, u"Colour settings", false, {P | M | G | H | E, P | M | G | H | E, P | M | G | H | E}, false, false, false, false,
     {1400, 1401, 1402, 1403, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 2513, 2514, 2515}},
    {122, u"Colour settings", false, {P | M | G | H, P | M | G | H, 0}, true, true, true, true,
     {1400, 1401, 1402, 1403, 1482, 1486, 1503, 1505, 1508, 1510, 1527, 1529, 1530, 1629}},
    {123, u"Colour settings", false, {P | M | G | H, P | M | G | H, 0}, true, false, false, false,
     {1400, 1401, 1402, 1403, 1503, 1505, 1508, 1510}},
    {124, u"Colour settings", false, {P | M | H, P | M | G | H, 0}, true, true, false, true,
     {1400, 1401, 1402, 1482, 1503, 1505, 1508, 1510, 1527, 1529, 1530, 1629}},
    {125, u"Colour settings", true, {M | H, M | G | H, 0}, true, false, false, false, {1400, 1401, 1402, 1505, 1510, 1636}},
    {128, u"Colour settings", false, {P | M | G | D | H, P | M | G | D | H, P | M | G | D | H}, false, true, false, true,
     {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 1527, 1529, 1530, 1587, 1594, 1601,
      1629}},
    {2505, u"Colour settings", false, {P | M | G | D | H | E, P | M | G | D | H | E, P | M | G | D | H | E}, false, true,
     false, true,
     {1400, 1401, 1402, 1403, 1482, 1503, 1505, 1508, 1510, 1512, 1515, 1518, 1521, 1527, 1529, 1530, 1587, 1594, 1601,
      1629, 2513, 2514, 2515}, true},
};

// Dialog units: a column is 180 wide, a row 16 high.
constexpr LONG kColumnWidth = 180, kRowHeight = 16, kMargin = 6, kLabelWidth = 72, kComboWidth = 86, kDrop = 100;

struct Builder {
  const Layout& layout;
  std::vector<DialogItemTemplate> items;

  bool HasIcon(int id) const { return std::find(layout.icons.begin(), layout.icons.end(), id) != layout.icons.end(); }
  void Icon(int id, LONG x, LONG y) {
    if (HasIcon(id)) items.push_back({id, u"Static", kIcon, u"", {x, y + 2, x + 9, y + 11}});
  }
  // A label, a combo box and its icon on one row from (x, y).
  void ComboRow(int label, const char16_t* text, int combo, int icon, LONG x, LONG y) {
    items.push_back({label, u"Static", kLabel, text, {x, y + 3, x + kLabelWidth, y + 12}});
    items.push_back({combo, u"ComboBox", kCombo, u"", {x + kLabelWidth + 2, y, x + kLabelWidth + 2 + kComboWidth, y + kDrop}});
    Icon(icon, x + kLabelWidth + 4 + kComboWidth, y);
  }
  void CheckRow(int check, const char16_t* text, int icon, LONG x, LONG y) {
    items.push_back({check, u"Button", kCheck, text, {x, y, x + kLabelWidth + kComboWidth, y + 12}});
    Icon(icon, x + kLabelWidth + 4 + kComboWidth, y);
  }
  // The object columns from `top`; the height they take.
  LONG Columns(LONG top) {
    LONG tallest = 0;
    std::vector<size_t> groups;
    for (unsigned c = 0, at = 0; c < 3; ++c) {
      const unsigned rows = layout.columns[c];
      if (!rows && !(c == 2 && layout.radios)) continue;
      const LONG x = kMargin + static_cast<LONG>(at++) * kColumnWidth;
      groups.push_back(items.size());
      items.push_back({kColumns[c].heading, u"Button", kGroup, kColumns[c].title, {x, top, x + kColumnWidth - 6, top}});
      LONG y = top + 12;
      if (rows) {
        for (const RowIds& r : kColumns[c].rows) {
          if (!(rows & r.row)) continue;
          if (r.row == E) CheckRow(r.control, r.text, r.icon, x + 6, y);
          else ComboRow(r.label, r.text, r.control, r.icon, x + 6, y);
          y += kRowHeight;
        }
      } else {
        items.push_back({1475, u"Button", kRadio | WS_GROUP, u"Same as text", {x + 6, y, x + 150, y + 12}});
        y += kRowHeight;
        items.push_back({1477, u"Button", kRadio, u"Same as images", {x + 6, y, x + 150, y + 12}});
        y += kRowHeight;
      }
      tallest = std::max(tallest, y - top);
    }
    // The group boxes reach down to the tallest column.
    for (size_t g : groups) items[g].rect.bottom = top + tallest + 2;
    return tallest + 8;
  }
};

DialogTemplate Build(const Layout& layout) {
  Builder b{layout, {}};
  LONG y = kMargin;
  if (layout.rgbRow) {
    b.ComboRow(1632, u"RGB source:", 1634, 1636, kMargin + 6, y);
    y += kRowHeight + 4;
  }
  y += b.Columns(y);
  unsigned columns = 0;
  for (unsigned c = 0; c < 3; ++c) columns += layout.columns[c] || (c == 2 && layout.radios);
  const LONG width = kMargin * 2 + static_cast<LONG>(std::max(columns, 2u)) * kColumnWidth - 6;
  if (layout.simulation || layout.destination) {
    LONG x = kMargin;
    LONG groupHeight = 0;
    if (layout.simulation) {
      b.items.push_back({1523, u"Button", kGroup, u"Print simulation", {x, y, x + kColumnWidth - 6, y + 62}});
      b.ComboRow(1398, u"Simulation:", 1524, 1527, x + 6, y + 12);
      b.ComboRow(1625, u"CMYK gray:", 1627, 1629, x + 6, y + 12 + kRowHeight);
      b.CheckRow(1526, u"Match paper colour", 1482, x + 6, y + 12 + 2 * kRowHeight);
      x += kColumnWidth;
      // Dialog 2505 always hides the group: it lies under the profile buttons, so the dialog
      // shows no gap where it would be.
      groupHeight = layout.simulationHidden ? -6 : 62;
    }
    if (layout.destination) {
      b.items.push_back({1630, u"Button", kGroup, u"Output profile", {x, y, x + kColumnWidth - 6, y + 30}});
      b.ComboRow(1408, u"Output profile:", 1525, 1486, x + 6, y + 12);
      groupHeight = std::max<LONG>(groupHeight, 30);
    }
    y += groupHeight + 6;
  }
  if (layout.profileButtons) {
    b.items.push_back({1393, u"Button", kButton, u"Download profiles...", {kMargin, y, kMargin + 90, y + 14}});
    b.Icon(1530, kMargin + 92, y);
    b.items.push_back({1528, u"Button", kButton, u"Manage profiles...", {kMargin + 110, y, kMargin + 200, y + 14}});
    b.Icon(1529, kMargin + 202, y);
    y += 20;
  }
  b.items.push_back({1069, u"Static", WS_VISIBLE | SS_LEFT, u"", {kMargin, y, width - kMargin, y + 2}});
  y += 6;
  b.items.push_back({1032, u"Button", kButton, u"Default", {kMargin, y, kMargin + 50, y + 14}});
  const LONG right = width - kMargin;
  b.items.push_back({IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, u"OK", {right - 162, y, right - 112, y + 14}});
  b.items.push_back({IDCANCEL, u"Button", kButton, u"Cancel", {right - 108, y, right - 58, y + 14}});
  b.items.push_back({IDHELP, u"Button", kButton, u"Help", {right - 50, y, right, y + 14}});
  return {WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, layout.title, {0, 0, width, y + 14 + kMargin}, std::move(b.items)};
}

}  // namespace

void RegisterColorSettingTemplates(HINSTANCE module) {
  for (const Layout& layout : kLayouts) plat::ui::RegisterDialogTemplate(module, layout.id, Build(layout));
}
