// Painting of owner-drawn combo items: where the text goes and in which colour, the icon, the
// focus frame, and the background brush that is released again.
#include "option_item.h"
#include "owner_draw.h"

#include <plat/gdi_testing.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace gt = plat::gdi::testing;

// A list of two text items: value 5 without an icon, value 6 with icon 32515 (first flag set).
std::vector<BYTE> TwoItems() {
  // Room for three records: the third stays zeroed behind the last item, where a walk looking for
  // a value that is not there has to stop.
  std::vector<BYTE> bytes(3 * kOptionFormText, 0);
  Opt_WriteHead(bytes.data(), kOptionFormText, "Plain", 5, 0);
  Opt_SetWide(bytes.data(), option_field::kText, option_field::kTextChars, u"Plain");
  BYTE* second = bytes.data() + kOptionFormText;
  Opt_WriteHead(second, kOptionFormText, "Marked", 6, kOptionKind);
  // This flag makes the second item the one with an icon; the first leaves the field at zero.
  Opt_SetU32(second, option_field::kReserved, 1);
  Opt_SetWide(second, option_field::kText, option_field::kTextChars, u"Marked");
  return bytes;
}

// Members are initialised in the order declared, so the DC exists before the bitmap is selected
// into it. The destructor puts the old bitmap back first, because a bitmap still selected into a
// DC cannot be deleted.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(200, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

TEST(OwnerDraw, OptionItemsPaintTheirTextWhereAndHowTheStateSays) {
  std::vector<BYTE> items = TwoItems();
  const OptionList list{items.data(), 0, 0};
  struct Case {
    const char* name;
    UINT itemId;
    ULONG_PTR data;
    UINT state;
    size_t texts;
    LONG x;
    int colour;
    size_t iconBlits;
  };
  // The item's left edge is 10. Text starts at 10 + 4 = 14 in the edit field and 16 further right,
  // at 30, in the list; an icon moves the edit field's text by the same 16.
  const Case cases[] = {
      {"edit field without icon", 0, 5, ODS_COMBOBOXEDIT, 1, 14, COLOR_WINDOWTEXT, 0},
      {"list item without icon", 0, 5, 0, 1, 30, COLOR_WINDOWTEXT, 0},
      {"selected", 0, 5, ODS_SELECTED, 1, 30, COLOR_HIGHLIGHTTEXT, 0},
      {"disabled", 0, 5, ODS_DISABLED | ODS_COMBOBOXEDIT, 1, 14, COLOR_GRAYTEXT, 0},
      {"icon moves the text", 1, 6, ODS_COMBOBOXEDIT, 1, 30, COLOR_WINDOWTEXT, 2},
      {"no item of that value", 0, 9, 0, 0, 0, 0, 0},
      {"empty combo", static_cast<UINT>(-1), 0, 0, 0, 0, 0, 0},
  };
  Canvas canvas;
  LoadIconW(nullptr, IDI_WARNING);  // the shared icon is made once, before the counts
  for (const Case& k : cases) {
    gt::ClearDrawingLogs();
    const unsigned live = gt::LiveObjects();
    DRAWITEMSTRUCT item{ODT_COMBOBOX, 1330, k.itemId, ODA_DRAWENTIRE, k.state, nullptr, canvas.dc, {10, 2, 190, 18}, k.data};
    Dlg_DrawOptionItem(nullptr, &item, list);
    const auto texts = gt::TextLog();
    // Stops the test on a wrong count, since texts[0] is read below.
    ASSERT_EQ(texts.size(), k.texts) << k.name;
    if (k.texts) {
      EXPECT_EQ(texts[0].x, k.x) << k.name;
      EXPECT_EQ(texts[0].y, 3) << k.name;
      EXPECT_EQ(texts[0].colour, GetSysColor(k.colour)) << k.name;
    }
    EXPECT_EQ(gt::BlitLog().size(), k.iconBlits) << k.name << ": mask and image";
    EXPECT_EQ(gt::LiveObjects(), live) << k.name << ": the brush and the icon are released";
  }
}

TEST(OwnerDraw, BackgroundTakesTheColourOfTheItemsState) {
  struct Case {
    UINT type, state;
    int colour;
  };
  // The last two rows have the same state and differ in the control type alone: the inactive
  // caption colour belongs to the combo, and a list box shows the plain highlight.
  const Case cases[] = {
      {ODT_COMBOBOX, 0, COLOR_WINDOW},
      {ODT_COMBOBOX, ODS_SELECTED, COLOR_HIGHLIGHT},
      {ODT_COMBOBOX, ODS_DISABLED, COLOR_BTNFACE},
      {ODT_COMBOBOX, ODS_DISABLED | ODS_SELECTED, COLOR_INACTIVECAPTION},
      {ODT_LISTBOX, ODS_DISABLED | ODS_SELECTED, COLOR_HIGHLIGHT},
  };
  Canvas canvas;
  for (const Case& k : cases) {
    // Blackened for each case, so pixel (1, 1) stays 0 unless the fill goes beyond the rectangle.
    // {4, 4, 20, 20} grown by 2 begins at (2, 2), the first pixel that must have the colour.
    PatBlt(canvas.dc, 0, 0, 200, 40, BLACKNESS);
    DRAWITEMSTRUCT item{k.type, 1, 0, ODA_DRAWENTIRE, k.state, nullptr, canvas.dc, {4, 4, 20, 20}, 0};
    Dlg_FillItemBackground(&item, 2);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), GetSysColor(k.colour)) << k.state;  // inflated by 2
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), 0u) << k.state;
  }
}

}  // namespace
