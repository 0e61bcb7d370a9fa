// The printer view: units from the caller's device options and selections, the layers and
// highlight pairs it composes, where each lands and with which raster operation, the HDD icon and
// the machine name, one copy into the caller's DC, the same picture when the off-screen bitmap
// cannot be made, the shipped bitmaps, and the live-object counts after many views. The layers
// are read back from the tagged bitmap set, where every bitmap is an id-coded cell of its own.
#include "device_option_table.h"
#include "module_handles.h"
#include "option_item.h"
#include "printer_view.h"
#include "vpd_fixture.h"

#include <plat/gdi_object.h>
#include <plat/gdi_testing.h>
#include <plat/ui_resources.h>
#include <win/gdi.h>
#include <win/gdi_fonts.h>
#include <win/module.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace gt = plat::gdi::testing;
using vpdtest::BinDir;
using vpdtest::Wide;

// A file that cannot be opened gives an empty vector; the users of the bytes notice that through a
// failed registration or the size check.
std::vector<BYTE> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// A caller's device-option table and selection record.
struct Options {
  // Collects options first and lays them out as bytes only in Build, so a test can change an entry
  // and build again. The records point into the lists, and a context points into both the records
  // and the selection, so this object must outlive each context made from it.
  struct Option {
    std::string name;
    std::vector<std::string> keys;
    std::vector<std::u16string> texts;
    DWORD selected;
  };
  std::vector<Option> options;
  std::vector<std::vector<BYTE>> lists;
  std::vector<DeviceOptionRecord> records;
  std::vector<BYTE> selection = std::vector<BYTE>(6676, 0);

  // Returns the object itself so that calls can be chained. The position in options also decides
  // where the selection is stored.
  Options& Add(std::string name, std::vector<std::string> keys, DWORD selected, std::vector<std::u16string> texts = {}) {
    options.push_back({std::move(name), std::move(keys), std::move(texts), selected});
    return *this;
  }
  // Selects item `index` of option `name` (when it exists).
  Options& Unit(const std::string& name, const std::string& key) {
    // The list gets two items, the name with "None" at index 0 and the key at index 1, and index 1
    // is selected.
    return Add(name, {name + "None", key}, 1);
  }
  const DeviceOptionRecord* Build() {
    lists.clear();
    // One record more than there are options: the last stays zeroed and closes the table. Each
    // item list below gets a zeroed item at its end in the same way.
    records.assign(options.size() + 1, DeviceOptionRecord{});
    for (size_t i = 0; i < options.size(); ++i) {
      const Option& o = options[i];
      std::vector<BYTE> items((o.keys.size() + 1) * kDeviceOptionItemSize, 0);
      for (size_t k = 0; k < o.keys.size(); ++k) {
        BYTE* item = items.data() + k * kDeviceOptionItemSize;
        Opt_WriteHead(item, kDeviceOptionItemSize, o.keys[k].c_str(), static_cast<LONG>(k), kOptionKind);
        if (k < o.texts.size()) Opt_SetWide(item, option_field::kText, option_field::kTextChars, o.texts[k].c_str());
      }
      // Moving the vector keeps its buffer, and so do later moves when lists grows, so the address
      // stored in the record stays valid until the next Build clears the lists.
      lists.push_back(std::move(items));
      records[i].size = 148;
      std::memcpy(records[i].name, o.name.c_str(), std::min(o.name.size(), sizeof records[i].name));
      records[i].items = lists.back().data();
      // Selections are 4-byte indexes from offset 696 in the order of the options; the third
      // option, for example, has its index at 696 + 8 = 704.
      std::memcpy(&selection[696 + 4 * i], &o.selected, 4);
    }
    return records.data();
  }
};

// Build must have run before, because the record pointer is taken here. A key that fills trayKey
// gets no closing zero, while a shorter one is followed by the zeros of the cleared context. Flags
// are given by their number, and View_FlagIndex finds their place in the array.
PrinterViewContext Context(const Options& o, BYTE highlight, const std::string& key, std::vector<size_t> flags) {
  PrinterViewContext c{};
  c.highlight = highlight;
  c.options = o.records.data();
  c.selection = o.selection.data();
  std::memcpy(c.trayKey, key.data(), std::min(key.size(), sizeof c.trayKey));
  for (size_t f : flags) c.outputFlags[View_FlagIndex(f)] = 1;
  return c;
}

// A 32-bit picture of the caller's.
struct Picture {
  // Declared before bitmap and old, so it is already created when the constructor selects the
  // bitmap into it.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  int width, height;
  Picture(int w, int h) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)), old(SelectObject(dc, bitmap)), width(w), height(h) {}
  ~Picture() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  std::vector<uint32_t> Pixels() const { return gt::PixelsOf(bitmap, nullptr, nullptr); }
  // Takes the copy made by Pixels, so a loop over many points reads the bitmap once. Rows run from
  // the top, each width pixels long.
  uint32_t At(const std::vector<uint32_t>& p, int x, int y) const { return p[static_cast<size_t>(y) * width + x]; }
};

// The tagged bitmaps registered as VLDRPROC's resources, with the cell and code colour of each.
class TaggedView : public ::testing::Test {
 protected:
  // What one tagged bitmap is, worked out from its pixels when the suite starts. A bitmap with
  // none of the three flags set is a plain layer.
  struct Tag {
    bool image = false, mask = false, icon = false;
    int x = 0, y = 0;  // the cell's centre in the 200 × 200 picture
    uint32_t code = 0;
  };
  static inline const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x7400);

  static void SetUpTestSuite() {
    for (const auto& entry : fs::directory_iterator(BinDir() / "view-bitmaps" / "tagged")) {
      // The file name without its extension is the resource id.
      const int id = std::stoi(entry.path().stem().string());
      const std::vector<BYTE> bytes = ReadFile(entry.path());
      ASSERT_TRUE(plat::ui::RegisterBitmapResource(kInstance, id, bytes.data(), bytes.size())) << id;
      HBITMAP b = LoadBitmapW(kInstance, MAKEINTRESOURCEW(id));
      int w = 0, h = 0;
      const std::vector<uint32_t> p = gt::PixelsOf(b, &w, &h);
      DeleteObject(b);
      Tag t;
      // Layers are 200 wide, so another width means one of the small icons, whose first pixel
      // already has its code colour.
      if (w != 200) {
        t.icon = true;
        t.code = p[0];
      } else {
        // The last pixel serves as background. A black one marks a highlight image, which leaves
        // its surroundings alone under SRCINVERT; layers and masks have another background.
        const uint32_t background = p.back();
        t.image = background == 0;
        // Scanning row by row, the first pixel that differs is the cell's top left corner, and 10
        // more each way is its centre: a cell found at (40, 60) is sampled at (50, 70).
        for (int i = 0; i < w * h; ++i)
          if (p[static_cast<size_t>(i)] != background) {
            t.x = i % w + 10;
            t.y = i / w + 10;
            t.code = p[static_cast<size_t>(i)];
            break;
          }
        // A black cell on a background that is not black is a mask: SRCAND clears the cell and
        // keeps the rest.
        t.mask = !t.image && t.code == 0;
      }
      tags_[id] = t;
    }
  }
  static void TearDownTestSuite() { plat::ui::UnregisterResources(kInstance); }
  void SetUp() override {
    Mod_SetInstance(kInstance);
    gt::ClearDrawingLogs();
  }
  void TearDown() override { Mod_SetInstance(nullptr); }

  // What the picture shows: the plain layers and the highlight images (whose masks came first),
  // and every cell left in a state no right order gives (a mask alone, an image alone).
  struct Shown {
    std::set<int> ids;
    std::set<int> broken;
  };
  static Shown Decode(const Picture& pic, const RECT& r) {
    const std::vector<uint32_t> p = pic.Pixels();
    // Where the 200 × 200 layers land when centred in r. For 300 × 262 this gives 150 - 100 = 50
    // and 131 - 100 = 31.
    const int ox = r.left + (r.right - r.left) / 2 - 100, oy = r.top + (r.bottom - r.top) / 2 - 100;
    Shown s;
    // Image and mask of a pair have their cells at the same place, so the centre serves as the key
    // from a mask to its image.
    std::map<std::pair<int, int>, int> imageAt;
    for (const auto& [id, t] : tags_)
      if (t.image) imageAt[{t.x, t.y}] = id;
    for (const auto& [id, t] : tags_) {
      if (t.icon || t.image) continue;
      const uint32_t v = pic.At(p, ox + t.x, oy + t.y);
      if (!t.mask) {
        if (v == t.code) s.ids.insert(id);
        continue;
      }
      // The mask turns the cell black and the image, combined by SRCINVERT, then leaves exactly
      // its code there. White means that neither was drawn. Another colour means half a pair or
      // the wrong order: black for a mask alone, the inverted code for an image alone on white.
      const auto image = imageAt.find({t.x, t.y});
      EXPECT_TRUE(image != imageAt.end()) << id;
      if (image == imageAt.end()) continue;
      const uint32_t code = tags_[image->second].code;
      if (v == code) s.ids.insert(image->second);
      else if (v != 0xFFFFFF) s.broken.insert(id);
    }
    return s;
  }
  // The box of the pixels in an icon's code colour.
  static RECT IconBox(const Picture& pic, int id) {
    const std::vector<uint32_t> p = pic.Pixels();
    // Starts inside out, so that the first match sets all four sides. If the colour is not found,
    // right and bottom remain -1, which callers use as the sign for no icon. Otherwise right and
    // bottom lie one past the last pixel.
    RECT box{pic.width, pic.height, -1, -1};
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (pic.At(p, x, y) == tags_[id].code) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }

  static inline std::map<int, Tag> tags_;
};

struct Layer {
  int id;
  DWORD rop;
};

TEST_F(TaggedView, EdgeCasesComposeTheirLayersInOrderAtTheCentre) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> units;  // option, selected key
    BYTE highlight;
    std::string key;
    std::vector<size_t> flags;
    std::vector<Layer> layers;  // in drawing order; the HDD icon follows
  };
  // SRCAND puts plain layers and masks over what is there; SRCINVERT adds the image to the area
  // its mask has just cleared. In the cases below each image therefore follows the mask whose id
  // is one higher, as 231 follows 232.
  constexpr DWORD A = SRCAND, X = SRCINVERT;
  const std::string forty(40, 'K');
  const std::vector<Case> cases = {
      {"highlight off", {{"OpInTrayDBUnit", "OpInTrayDBUnit1"}, {"OpOutTrayUnit", "OpOutTrayUnit1"}}, 0, "InTray1", {49},
       {{102, A}, {161, A}, {250, A}}},
      {"feed unit 0 and tray 3", {}, 1, "InTray3", {}, {{102, A}, {103, A}}},
      {"feed unit 5 and tray 3", {{"OpInTrayDBUnit", "OpInTrayDBUnit3"}}, 1, "InTray3", {},
       {{102, A}, {163, A}, {232, A}, {231, X}}},
      {"tray 4 needs feed unit 4", {{"OpInTrayDBUnit", "OpInTrayDBUnit1"}}, 1, "InTray4", {}, {{102, A}, {161, A}}},
      {"output 3, Z-fold and saddle", {{"OpOutTrayUnit", "OpOutTrayUnit3"}, {"OpZFoldUnit", "OpZFoldUnit2"}, {"OpSaddleKit", "SaddleKit2"}},
       1, "", {}, {{102, A}, {103, A}, {273, A}}},
      {"output 3, cover sheet and saddle", {{"OpOutTrayUnit", "OpOutTrayUnit3"}, {"OpCoverSheetUnit", "OpCoverSheetUnit1"}, {"OpSaddleKit", "SaddleKit1"}},
       1, "", {177}, {{102, A}, {103, A}, {275, A}, {455, A}, {454, X}}},
      {"output 4, Z-fold, flags 57 and 133", {{"OpOutTrayUnit", "OpOutTrayUnit4"}, {"OpZFoldUnit", "OpZFoldUnit1"}}, 1, "",
       {57, 133}, {{102, A}, {103, A}, {282, A}, {513, A}, {512, X}}},
      {"output 4 without Z-fold, flag 133 only", {{"OpOutTrayUnit", "OpOutTrayUnit4"}}, 1, "", {133},
       {{102, A}, {103, A}, {280, A}}},
      {"output 2: the first set flag decides", {{"OpOutTrayUnit", "OpOutTrayUnit2"}, {"OpSaddleKit", "SaddleKit1"}}, 1, "",
       {105, 57}, {{102, A}, {103, A}, {262, A}, {405, A}, {404, X}}},
      {"tray 1 in other letters, drawn by both steps", {{"OpInTrayUnit", "OpInTrayUnit1"}}, 1, "inTRAY1", {},
       {{102, A}, {103, A}, {151, A}, {212, A}, {211, X}, {212, A}, {211, X}}},
      {"large-capacity tray on unit 2", {{"OpInTrayUnit", "OpInTrayUnit2"}}, 1, "InTrayLCT", {},
       {{102, A}, {103, A}, {152, A}, {204, A}, {203, X}}},
      {"names and keys in other letters", {{"opintraydbunit", "OPINTRAYDBUNIT3"}, {"OpOutTrayUnit", "opouttrayunit5"}}, 1, "",
       {53}, {{102, A}, {163, A}, {284, A}, {553, A}, {552, X}}},
      {"a 40-character key without its end", {{"OpInTrayDBUnit", "OpInTrayDBUnit2"}}, 1, forty, {}, {{102, A}, {162, A}}},
  };
  const RECT r{0, 0, 300, 262};
  for (const Case& k : cases) {
    Options o;
    for (const auto& [option, key] : k.units) o.Unit(option, key);
    o.Build();
    PrinterViewContext c = Context(o, k.highlight, k.key, k.flags);
    // A comparison that ran past the end of the full key would read these bytes as part of it.
    if (k.key == forty) c.outputFlags[0] = 0x31314B4B;  // the bytes after the key are not text of it
    Picture pic(300, 262);
    gt::ClearDrawingLogs();
    DrawPrinterView(pic.dc, &r, &c);
    const Shown shown = Decode(pic, r);
    std::set<int> expected;  // a pair shows as its image
    for (const Layer& l : k.layers)
      if (!tags_[l.id].mask) expected.insert(l.id);
    // Compared as sets, so order and repetition do not show here; the blit log below checks those.
    // Tray 1, drawn by both steps, has seven layers in the log but shows 211 just once.
    EXPECT_EQ(shown.ids, expected) << k.name;
    EXPECT_TRUE(shown.broken.empty()) << k.name;
    // The blits: each layer 200 × 200 at the centre with its operation, then the icon, then one copy.
    const auto blits = gt::BlitLog();
    // Two blits come on top of the layers, so the first case with its three layers has five. The
    // count must be right before the log is read by index.
    ASSERT_EQ(blits.size(), k.layers.size() + 2) << k.name;
    for (size_t i = 0; i < k.layers.size(); ++i) {
      EXPECT_EQ(blits[i].rop, k.layers[i].rop) << k.name << " " << k.layers[i].id;
      EXPECT_EQ(blits[i].x, 50) << k.name;
      EXPECT_EQ(blits[i].y, 31) << k.name;
      EXPECT_EQ(blits[i].width, 200) << k.name;
    }
    // Directly behind the layers comes the HDD icon, also combined by SRCAND.
    EXPECT_EQ(blits[k.layers.size()].rop, static_cast<DWORD>(SRCAND)) << k.name;
    EXPECT_EQ(blits.back().dest, pic.dc) << k.name;
  }
}

TEST_F(TaggedView, TheHddIconSitsAtTheTopRightForOddAndEvenSizes) {
  for (bool hdd : {false, true})
    for (SIZE size : {SIZE{300, 262}, SIZE{301, 263}}) {
      Options o;
      // Selected index 1 is "EnaOpHDD" and gives icon 602; without the option the view shows 601.
      if (hdd) o.Add("OpHDD", {"DisOpHDD", "EnaOpHDD"}, 1);
      o.Build();
      const PrinterViewContext c = Context(o, 1, "", {});
      Picture pic(size.cx, size.cy);
      const RECT r{0, 0, size.cx, size.cy};
      DrawPrinterView(pic.dc, &r, &c);
      const int id = hdd ? 602 : 601;
      // Centred at (right - 39 / 2 - 8, top + 17 / 2 + 8), top-left = centre - half (rounded to zero).
      const RECT box = IconBox(pic, id);
      // For a width of 300 the icon runs from 254 to 293. Halving 39 drops the remainder twice, so
      // the gap on the right is 7 and not the 8 of the formula. A width of 301 moves both sides by
      // one; the height has no effect.
      EXPECT_EQ(box.left, size.cx - 8 - 19 - 19) << id << " " << size.cx;
      EXPECT_EQ(box.right, box.left + 39) << id;
      EXPECT_EQ(box.top, 8) << id;
      EXPECT_EQ(box.bottom, 25) << id;
      EXPECT_EQ(IconBox(pic, hdd ? 601 : 602).right, -1) << "only one icon";
    }
}

TEST_F(TaggedView, OnlyOneCopyReachesTheCallerAndFailuresGiveTheSamePicture) {
  Options o;
  o.Unit("OpInTrayDBUnit", "OpInTrayDBUnit2").Unit("OpOutTrayUnit", "OpOutTrayUnit3").Add("OpHDD", {"DisOpHDD", "EnaOpHDD"}, 1);
  o.Build();
  const PrinterViewContext c = Context(o, 1, "InTray2", {49});
  const RECT r{0, 0, 300, 262};
  Picture normal(300, 262);
  gt::ClearDrawingLogs();
  DrawPrinterView(normal.dc, &r, &c);
  size_t toCaller = 0;
  for (const auto& b : gt::BlitLog()) {
    // Layers and icon go to an off-screen DC, so they are passed over here. What is left must be
    // the one SRCCOPY over the full width.
    if (b.dest != normal.dc) continue;
    ++toCaller;
    EXPECT_EQ(b.rop, static_cast<DWORD>(SRCCOPY));
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.width, 300);
  }
  EXPECT_EQ(toCaller, 1u);
  const std::vector<uint32_t> expected = normal.Pixels();
  for (int failure : {0, 1}) {
    Picture pic(300, 262);
    const unsigned live = gt::LiveObjects();
    // Set up after the Picture has made its own DC and bitmap, so the failure meets the view's
    // off-screen DC or bitmap instead.
    if (failure == 0) plat::gdi::FailContextCreation(OBJ_MEMDC, 1);
    else gt::FailBitmapCreation(1);
    DrawPrinterView(pic.dc, &r, &c);
    // Switched off again before the pixels are read, and so that no failure is left over for the
    // next round or a later test.
    plat::gdi::FailContextCreation(OBJ_MEMDC, 0);
    gt::FailBitmapCreation(0);
    // The off-screen path is a matter of how the picture gets there, not of what it shows: each
    // pixel must equal that of the undisturbed drawing.
    EXPECT_EQ(pic.Pixels(), expected) << failure;
    EXPECT_EQ(gt::LiveObjects(), live) << failure;
  }
}

TEST_F(TaggedView, NullArgumentsDrawNothingOrNoUnits) {
  Picture pic(300, 262);
  const RECT r{0, 0, 300, 262};
  Options o;
  o.Unit("OpInTrayDBUnit", "OpInTrayDBUnit1").Build();
  const PrinterViewContext full = Context(o, 1, "InTray1", {});
  DrawPrinterView(nullptr, &r, &full);
  DrawPrinterView(pic.dc, nullptr, &full);
  // Without a DC or a rectangle there must be no blit at all; SetUp emptied the log, so an entry
  // would come from these two calls.
  EXPECT_TRUE(gt::BlitLog().empty());
  PrinterViewContext noTable = full, noSelection = full;
  noTable.options = nullptr;
  noSelection.selection = nullptr;
  const PrinterViewContext* const contexts[] = {nullptr, &noTable, &noSelection};
  for (const PrinterViewContext* c : contexts) {
    // The three contexts draw into the same picture one after the other, so each view must cover
    // the one before completely.
    DrawPrinterView(pic.dc, &r, c);
    const Shown shown = Decode(pic, r);
    // No units; the highlight of a context still shows (tray 1 is there for every unit).
    EXPECT_EQ(shown.ids, (c ? std::set<int>{102, 103, 211} : std::set<int>{102, 103}));
    EXPECT_EQ(IconBox(pic, 601).top, 8);
  }
}

TEST_F(TaggedView, ASelectionPastItsListSelectsNothing) {
  Options o;
  // Index 2 in a list of two keys falls on the zeroed item behind them. That is memory of the list
  // but not an item, so it has to count as no selection.
  o.Add("OpInTrayDBUnit", {"OpInTrayDBUnitNone", "OpInTrayDBUnit3"}, 2);
  o.Build();
  const PrinterViewContext past = Context(o, 1, "", {});
  EXPECT_EQ(View_BuildUnits(&past).feedUnit, 0);
  o.options[0].selected = 1;
  // The selection bytes are written by Build, so the new index takes effect only now; a fresh
  // context is taken because the records are laid out again.
  o.Build();
  const PrinterViewContext inside = Context(o, 1, "", {});
  // The number in the key is not the unit's number: "OpInTrayDBUnit3" stands for feed unit 5.
  EXPECT_EQ(View_BuildUnits(&inside).feedUnit, 5);
}

TEST_F(TaggedView, TheMachineNameOnlyWithAChoiceOfMachines) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    DWORD selected;
    const char16_t* text;  // null: none drawn
  };
  // The name needs a list of at least two machines and a selection inside it. "TX-63" in the
  // second case has a text too and is still not drawn, as one machine leaves no choice.
  const Case cases[] = {
      {"second of two", {"MachineA", "MachineB"}, 1, u"TX-63e"},
      {"one machine", {"MachineA"}, 0, nullptr},
      {"selection past the list", {"MachineA", "MachineB"}, 2, nullptr},
      {"no machine option", {}, 0, nullptr},
  };
  for (const Case& k : cases) {
    Options o;
    // Spelled in small letters, so the lookup of the option has to ignore case. Build uses only as
    // many of the two texts as there are keys.
    if (!k.keys.empty()) o.Add("opmachine", k.keys, k.selected, {u"TX-63", u"TX-63e"});
    o.Build();
    const PrinterViewContext c = Context(o, 1, "", {});
    Picture pic(300, 262);
    const RECT r{0, 0, 300, 262};
    gt::ClearDrawingLogs();
    // Taken after the Picture exists, so its own DC and bitmap are part of both counts.
    const unsigned live = gt::LiveObjects();
    DrawPrinterView(pic.dc, &r, &c);
    const auto texts = gt::TextLog();
    EXPECT_EQ(gt::LiveObjects(), live) << k.name << ": the bold font is released";
    if (!k.text) {
      EXPECT_TRUE(texts.empty()) << k.name;
      continue;
    }
    ASSERT_EQ(texts.size(), 1u) << k.name;
    EXPECT_EQ(texts[0].text, k.text);
    EXPECT_EQ(texts[0].x, 4);
    EXPECT_EQ(texts[0].y, 4);
  }
}

TEST_F(TaggedView, ManyViewsLeaveNothingBehind) {
  Options o;
  // Units, highlight, output flag and machine name are all set, so that many branches, including
  // the bold font, run in each view.
  o.Unit("OpInTrayDBUnit", "OpInTrayDBUnit3").Unit("OpInTrayUnit", "OpInTrayUnit2").Unit("OpOutTrayUnit", "OpOutTrayUnit4");
  o.Add("OpMachine", {"A", "B"}, 1, {u"One", u"Two"});
  o.Build();
  const PrinterViewContext c = Context(o, 1, "InTrayLCT", {49});
  Picture pic(300, 262);
  const RECT r{0, 0, 300, 262};
  // One view before the count lets objects that are made once and kept come into being.
  DrawPrinterView(pic.dc, &r, &c);
  const unsigned live = gt::LiveObjects();
  for (int i = 0; i < 200; ++i) DrawPrinterView(pic.dc, &r, &c);
  EXPECT_EQ(gt::LiveObjects(), live);
}

// The bitmaps VLDRPROC.DLL holds: every id at its size and depth, and every highlight pair whose
// image lies where its mask is black (image AND mask is 0), so a pair drawn twice stays right.
TEST(ShippedViewBitmaps, EveryIdAtItsSizeAndEveryPairDisjoint) {
  HMODULE proc = LoadLibraryW(Wide(BinDir() / "VLDRPROC.DLL").c_str());
  ASSERT_NE(proc, nullptr);
  std::vector<int> ids = {101, 102, 103, 151, 152, 161, 162, 163, 164, 250, 251, 601, 602, 801};
  for (int id = 261; id <= 264; ++id) ids.push_back(id);
  for (int id = 271; id <= 278; ++id) ids.push_back(id);
  for (int id = 280; id <= 284; ++id) ids.push_back(id);
  std::vector<std::pair<int, int>> pairs;  // (mask, image)
  // Every pair's mask is the id after its image.
  auto pairsFrom = [&](int firstImage, int lastImage) {
    // Steps by two because image and mask ids alternate: 211 to 219 gives five pairs, from (212,
    // 211) to (220, 219). The mask goes first, as in drawing.
    for (int id = firstImage; id <= lastImage; id += 2) pairs.push_back({id + 1, id});
  };
  pairsFrom(211, 219);
  pairsFrom(231, 231);
  pairsFrom(201, 203);
  pairsFrom(300, 300);
  pairsFrom(350, 354);
  pairsFrom(404, 404);
  pairsFrom(450, 468);
  pairsFrom(500, 514);
  pairsFrom(550, 552);
  // These ids are checked for size and depth alone; they are not entered as pairs, so the test for
  // overlap leaves them out.
  for (int id : {400, 401, 402, 403, 406, 407}) ids.push_back(id);
  for (const auto& [mask, image] : pairs) ids.insert(ids.end(), {mask, image});
  // 31 single ids above, the six just added and 33 pairs of two make 31 + 6 + 66 = 103. A bitmap
  // added to the lists has to change this number as well.
  EXPECT_EQ(ids.size(), 103u);
  for (int id : ids) {
    const std::vector<BYTE> file = ReadFile(BinDir() / "view-bitmaps" / "shipped" / (std::to_string(id) + ".bmp"));
    // 54 bytes are the 14 of the BMP file header and the 40 of the info header, enough for the
    // read at offset 28.
    ASSERT_GE(file.size(), 54u) << id;
    // Offset 28 holds the low byte of the bits per pixel. It is read from the file because
    // LoadBitmapW may give a bitmap in the display's depth, which says nothing about the resource.
    const int bits = file[28];
    HBITMAP b = LoadBitmapW(proc, MAKEINTRESOURCEW(id));
    ASSERT_NE(b, nullptr) << id;
    BITMAP info{};
    GetObjectW(b, sizeof info, &info);
    DeleteObject(b);
    const SIZE expected = id == 601 || id == 602 ? SIZE{39, 17} : id == 801 ? SIZE{176, 120} : SIZE{200, 200};
    EXPECT_EQ(info.bmWidth, expected.cx) << id;
    EXPECT_EQ(info.bmHeight, expected.cy) << id;
    EXPECT_EQ(bits, id == 601 || id == 602 ? 4 : 8) << id;
  }
  for (const auto& [mask, image] : pairs) {
    HBITMAP m = LoadBitmapW(proc, MAKEINTRESOURCEW(mask)), i = LoadBitmapW(proc, MAKEINTRESOURCEW(image));
    const std::vector<uint32_t> mp = gt::PixelsOf(m, nullptr, nullptr), ip = gt::PixelsOf(i, nullptr, nullptr);
    DeleteObject(m);
    DeleteObject(i);
    ASSERT_EQ(mp.size(), ip.size());
    size_t overlap = 0, black = 0;
    for (size_t p = 0; p < mp.size(); ++p) {
      // Where the mask is white the image must be black. Otherwise a pixel P there would become P
      // ^ i at the first drawing and P again at the second, and the highlight would vanish. Where
      // the mask is black, each drawing clears the pixel and leaves i.
      overlap += (mp[p] & ip[p]) != 0;
      black += mp[p] == 0;
    }
    EXPECT_EQ(overlap, 0u) << mask << "/" << image;
    // A pair with an all-white mask and an all-black image would pass the overlap check without
    // showing anything, so some black is required.
    EXPECT_GT(black, 0u) << mask << " highlights something";
  }
  FreeLibrary(proc);
}

}  // namespace
