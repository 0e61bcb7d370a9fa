// Drawing: raster operations with clipping, colour conversion between depths, fills and system
// colours, text, bitmap files (decoded as Pillow decodes them, bad ones refused) and PNG output.
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using plat::gdi::testing::PixelsOf;

// A memory context holding a new 32-bit bitmap filled with one colour.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  Canvas(int w, int h, COLORREF fill) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)) {
    // The bitmap selected before is kept, because the destructor needs it to free this one.
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Canvas() {
    // The order matters: DeleteObject refuses a bitmap that is still selected, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  std::vector<uint32_t> Pixels() const { return PixelsOf(bitmap, nullptr, nullptr); }
};

TEST(Drawing, RasterOperationsCombineAndClip) {
  struct Case {
    const char* name;
    DWORD rop;
    int x, y, sx, sy;
    std::vector<uint32_t> expected;  // 3 × 3 destination after the transfer
  };
  // The two colours share no set bits, so A is 0 and X is 0x0FFFF0. All four values differ, and a
  // wrong operation cannot pass for another.
  constexpr uint32_t D = 0x00F0F0, S = 0x0F0F00, A = D & S, X = D ^ S;
  // Pixels are listed row by row. At (-2, -2) only destination pixel (0, 0) is hit, by source
  // pixel (2, 2). At (2, 1) the hits are the last pixels of rows 1 and 2. A source start of (1, 1)
  // leaves a 2 × 2 block to copy, and the rest keeps D.
  const Case cases[] = {
      {"copy", SRCCOPY, 0, 0, 0, 0, {S, S, S, S, S, S, S, S, S}},
      {"and", SRCAND, 0, 0, 0, 0, {A, A, A, A, A, A, A, A, A}},
      {"invert", SRCINVERT, 0, 0, 0, 0, {X, X, X, X, X, X, X, X, X}},
      {"destination cut at the top left", SRCCOPY, -2, -2, 0, 0, {S, D, D, D, D, D, D, D, D}},
      {"destination cut at the bottom right", SRCCOPY, 2, 1, 0, 0, {D, D, D, D, D, S, D, D, S}},
      {"source cut at its edge", SRCCOPY, 0, 0, 1, 1, {S, S, D, S, S, D, D, D, D}},
  };
  for (const Case& c : cases) {
    // New canvases for each case, so one transfer cannot colour the next result.
    Canvas dest(3, 3, RGB(0, 0xF0, 0xF0)), source(3, 3, RGB(0x0F, 0x0F, 0));
    EXPECT_TRUE(BitBlt(dest.dc, c.x, c.y, 3, 3, source.dc, c.sx, c.sy, c.rop)) << c.name;
    EXPECT_EQ(dest.Pixels(), c.expected) << c.name;
  }
}

TEST(Drawing, ClipRectangleCutsEveryDrawingUntilItIsRemoved) {
  Canvas canvas(4, 1, 0);
  // The right edge is exclusive: this leaves columns 1 and 2.
  EXPECT_EQ(IntersectClipRect(canvas.dc, 1, 0, 3, 1), SIMPLEREGION);
  EXPECT_EQ(IntersectClipRect(canvas.dc, 2, 0, 9, 1), SIMPLEREGION);  // narrows to column 2
  RECT all{0, 0, 4, 1};
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(canvas.Pixels(), (std::vector<uint32_t>{0, 0, 0xFFFFFF, 0}));
  // Columns 0 to 1 do not meet the remaining column 2, so the clip becomes empty.
  EXPECT_EQ(IntersectClipRect(canvas.dc, 0, 0, 1, 1), NULLREGION);
  // A null region removes the clip altogether, and the second fill then reaches all four pixels.
  EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(canvas.Pixels(), (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
}

TEST(Drawing, MonochromeSourceTakesTheDestinationColours) {
  // Each row takes two bytes, since CreateBitmap expects rows padded to 16 bits. The highest bit
  // is the leftmost pixel.
  const BYTE rows[] = {0x80, 0, 0, 0};  // 2 × 2: white, black / black, black
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
  HDC monoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  Canvas dest(2, 2, 0);
  SetTextColor(dest.dc, RGB(255, 0, 0));
  SetBkColor(dest.dc, RGB(0, 0, 255));
  BitBlt(dest.dc, 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
  // The set bit takes the background colour, blue, and the clear bits take the text colour, red.
  // Pixels read 0xRRGGBB, unlike COLORREF, which has red in the low byte.
  EXPECT_EQ(dest.Pixels(), (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000}));
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
}

TEST(Drawing, SystemColourBrushesAreSharedAndFillLikeTheirIndex) {
  Canvas canvas(2, 1, 0);
  // Taken after the canvas exists and before the brush is fetched, so the last check shows that
  // the shared brush is not counted as live.
  const unsigned live = plat::gdi::testing::LiveObjects();
  HBRUSH shared = GetSysColorBrush(COLOR_HIGHLIGHT);
  // Deletion reports success yet leaves the brush usable, as the next line checks.
  EXPECT_TRUE(DeleteObject(shared));
  EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_BRUSH));
  RECT left{0, 0, 1, 1}, right{1, 0, 2, 1};
  FillRect(canvas.dc, &left, shared);
  // A brush argument may also be a system colour index plus one; the added one keeps index 0 from
  // looking like a null handle.
  FillRect(canvas.dc, &right, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  const uint32_t expected = plat::gdi::ToPixel(GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(canvas.Pixels(), (std::vector<uint32_t>{expected, expected}));
  EXPECT_EQ(plat::gdi::testing::LiveObjects(), live);
}

TEST(Drawing, TextInksInsideItsExtentAndBoldIsWider) {
  Canvas canvas(120, 30, RGB(255, 255, 255));
  LOGFONTW lf{};
  lf.lfHeight = -12;
  HFONT regular = CreateFontIndirectW(&lf);
  lf.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(canvas.dc, regular);
  SIZE normal{}, heavy{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"Halftone", 8, &normal));
  // With no background painted, a pixel that is no longer white must be ink.
  SetBkMode(canvas.dc, TRANSPARENT);
  TextOutW(canvas.dc, 2, 2, u"Halftone", 8);
  SelectObject(canvas.dc, bold);
  GetTextExtentPoint32W(canvas.dc, u"Halftone", 8, &heavy);
  // The canvas's own font goes back before the deletions below, because a selected font cannot be
  // deleted.
  SelectObject(canvas.dc, old);
  // The limits are loose, since the installed font decides the exact widths.
  EXPECT_GT(normal.cx, 30);
  EXPECT_GE(normal.cy, 12);
  EXPECT_GT(heavy.cx, normal.cx);
  int inked = 0, outside = 0;
  const std::vector<uint32_t> px = canvas.Pixels();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x)
      if (px[static_cast<size_t>(y * 120 + x)] != 0xFFFFFF) {
        ++inked;
        // The text starts at (2, 2). One spare column is allowed on the right for rounding, and
        // none on the other sides.
        if (x < 2 || x >= 2 + normal.cx + 1 || y < 2 || y >= 2 + normal.cy) ++outside;
      }
  EXPECT_GT(inked, 40);
  EXPECT_EQ(outside, 0);
  DeleteObject(regular);
  DeleteObject(bold);
}

// A bitmap file of the given depth; `index(x, y)` gives each pixel's palette index or colour.
std::vector<BYTE> MakeBmp(int width, int height, int bpp, bool topDown, uint32_t (*pixel)(int, int)) {
  const int colours = bpp <= 8 ? 1 << bpp : 0;
  // Rows are padded to four bytes: 5 pixels of 8 bits are 40 bits, and (40 + 31) / 32 = 2 words,
  // or 8 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  // File header, info header and four bytes per palette entry; an 8-bit file has its pixels at 54
  // + 1024 = 1078.
  const size_t offset = 14 + 40 + 4 * static_cast<size_t>(colours);
  std::vector<BYTE> f(offset + stride * static_cast<size_t>(height), 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, static_cast<uint32_t>(offset));
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  // A negative height marks rows stored from the top down.
  put32(22, static_cast<uint32_t>(topDown ? -height : height));
  f[26] = 1;
  f[28] = static_cast<BYTE>(bpp);
  // The three channels of an entry differ (entry 1 is 0x131211), so a swapped channel order shows
  // up. The mask keeps the fourth byte zero.
  for (int i = 0; i < colours; ++i) put32(54 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(i * 0x101010 + 0x030201) & 0xFFFFFF);
  for (int y = 0; y < height; ++y) {
    // In a bottom-up file, picture row 0 is the last row stored.
    BYTE* row = &f[offset + stride * static_cast<size_t>(topDown ? y : height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      if (bpp <= 8) {
        const int bit = x * bpp;
        // Leftmost pixels take the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0 within
        // the same byte.
        row[bit / 8] = static_cast<BYTE>(row[bit / 8] | (v << (8 - bpp - bit % 8)));
      } else {
        // Low byte first, so 0x123456 is stored as 56, 34, 12: blue, green, red.
        for (int b = 0; b < bpp / 8; ++b) row[static_cast<size_t>(x * (bpp / 8) + b)] = static_cast<BYTE>(v >> (8 * b));
      }
    }
  }
  return f;
}

std::string RunPillow(const std::vector<std::string>& files) {
  std::string command = std::string("/usr/bin/python3 ") + VLDR_BMP_CHECK;
  for (const std::string& f : files) command += " '" + f + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // Returned in place of the output, so the failed comparison shows this text.
  if (pclose(pipe) != 0) return "python3-pil is missing (Debian package python3-pil)";
  return out;
}

// Gives width, height and the pixels in hex on one line, the form in which the checker's output is
// compared.
std::string Describe(HBITMAP bitmap) {
  int w = 0, h = 0;
  std::vector<uint32_t> px = PixelsOf(bitmap, &w, &h);
  std::string s = std::to_string(w) + " " + std::to_string(h) + " ";
  char hex[8];
  for (size_t i = 0; i < px.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%06x", px[i]);
    s += (i ? " " : "") + std::string(hex);
  }
  return s + "\n";
}

TEST(BitmapFiles, DecodeAsPillowDoesAndTheirPicturesRoundTripThroughPng) {
  struct Case {
    const char* name;
    int width, height, bpp;
    bool topDown;
    uint32_t (*pixel)(int, int);
  };
  // The widths are chosen so that most rows need padding, and 9 pixels of 1 bit also run into a
  // second byte.
  const Case cases[] = {
      {"4-bit bottom-up, odd width", 3, 2, 4, false, [](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % 16); }},
      {"8-bit top-down, odd width", 5, 3, 8, true, [](int x, int y) { return static_cast<uint32_t>(x * 40 + y); }},
      {"1-bit, 9 wide", 9, 2, 1, false, [](int x, int y) { return static_cast<uint32_t>((x + y) % 2); }},
      {"24-bit, 1 wide", 1, 3, 24, false, [](int, int y) { return 0x123456u * static_cast<uint32_t>(y + 1) & 0xFFFFFF; }},
      {"32-bit top-down", 2, 2, 32, true, [](int x, int y) { return 0x00A0B0C0u + static_cast<uint32_t>(x + 16 * y); }},
  };
  // The process id keeps test runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vldr-bmp-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  std::string ours;
  for (const Case& c : cases) {
    const std::vector<BYTE> bytes = MakeBmp(c.width, c.height, c.bpp, c.topDown, c.pixel);
    HBITMAP bitmap = plat::gdi::BitmapFromBmp(bytes.data(), bytes.size());
    ASSERT_NE(bitmap, nullptr) << c.name;
    const std::string bmp = (dir / (std::to_string(files.size()) + ".bmp")).string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // checker reads it.
    std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string png = bmp + ".png";
    ASSERT_TRUE(plat::gdi::testing::WritePng(bitmap, png)) << c.name;
    files.push_back(bmp);
    files.push_back(png);
    // Added twice because two files were listed, the bitmap file and its PNG, and both must decode
    // to the same pixels. The order must match that of the file list.
    ours += Describe(bitmap) + Describe(bitmap);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(RunPillow(files), ours);
  std::filesystem::remove_all(dir);
}

TEST(BitmapFiles, MalformedFilesAreRefused) {
  const std::vector<BYTE> good = MakeBmp(3, 2, 8, false, [](int x, int) { return static_cast<uint32_t>(x); });
  // Copies the good file and overwrites one field, so a refusal can be put down to that field
  // alone.
  auto with = [&](size_t at, uint32_t v, int bytes = 4) {
    std::vector<BYTE> f = good;
    std::memcpy(&f[at], &v, static_cast<size_t>(bytes));
    return f;
  };
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  // The good file has its colour table at 54 to 1077, so an offset of 60 falls inside it. The
  // least integer is tried as a height because it has no positive counterpart, and 257 is one more
  // than 8 bits can index.
  const Case cases[] = {
      {"truncated rows", std::vector<BYTE>(good.begin(), good.end() - 1)},
      {"data offset past the end", with(10, 100000)},
      {"data offset inside the colour table", with(10, 60)},
      {"header size past the end", with(14, 0x7FFFFFF0)},
      {"width beyond any picture", with(18, 0x40000000)},
      {"height of the least integer", with(22, 0x80000000)},
      {"more colours than the depth holds", with(46, 257)},
      {"compressed", with(30, 1)},
      {"unknown depth", with(28, 7, 2)},
      {"not a bitmap file", with(0, 'X', 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::gdi::BitmapFromBmp(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
}

TEST(Drawing, InjectedBitmapFailureFailsTheNextCreation) {
  // An argument of 1 makes the very next bitmap creation fail.
  plat::gdi::testing::FailBitmapCreation(1);
  EXPECT_EQ(CreateCompatibleBitmap(CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr), 4, 4), nullptr);
  // Shows that the failure is used up by one creation and does not stick.
  HBITMAP next = CreateBitmap(4, 4, 1, 32, nullptr);
  EXPECT_NE(next, nullptr);
  DeleteObject(next);
}

}  // namespace
