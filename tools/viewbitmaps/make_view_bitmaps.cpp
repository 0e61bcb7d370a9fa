// make_view_bitmaps: draws the printer view's bitmaps as VLDRPROC holds them in its resources,
// and a tagged set of the same ids for tests.
//
//   make_view_bitmaps OUT-FOLDER SOURCE.cpp
//
// OUT-FOLDER/shipped/ID.bmp are the pictures: 200 × 200 at 8 bits (plain layers: outlined units
// labelled with their id on white; highlight masks: black where the highlight lies, white
// elsewhere; highlight images: coloured there, black elsewhere), the HDD icons 601 and 602 at
// 39 × 17 and 4 bits, and 801 at 176 × 120. OUT-FOLDER/tagged/ID.bmp has the same sizes and
// depths, each bitmap an id-coded cell at a place of its own: a plain layer has the cell in its
// code colour on white, a mask the cell black on white, an image the cell in its code colour on
// black, so a composed picture shows which layers were drawn and whether each mask came before its
// image. SOURCE.cpp embeds the shipped set and registers it under VLDRPROC's instance.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

struct Canvas {
  int width, height;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  Canvas(int w, int h, uint32_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  void Put(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  void Fill(int l, int t, int r, int b, uint32_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Put(x, y, c);
  }
  void Frame(int l, int t, int r, int b, uint32_t c) {
    Fill(l, t, r, t + 1, c);
    Fill(l, b - 1, r, b, c);
    Fill(l, t, l + 1, b, c);
    Fill(r - 1, t, r, b, c);
  }
};

// Digits of a 3 × 5 font, one row a byte of three bits.
constexpr uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

void Label(Canvas& c, int x, int y, int id, uint32_t colour) {
  const std::string text = std::to_string(id);
  for (char ch : text) {
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[ch - '0'][row] & (4 >> col)) c.Fill(x + col * 2, y + row * 2, x + col * 2 + 2, y + row * 2 + 2, colour);
    x += 8;
  }
}

// Writes a bottom-up bitmap file of 4 or 8 bits with the picture's own colours as its table.
bool WriteBmp(const fs::path& path, const Canvas& c, int bits) {
  std::map<uint32_t, int> index;
  std::vector<uint32_t> table;
  for (uint32_t p : c.pixels)
    if (index.emplace(p, static_cast<int>(table.size())).second) table.push_back(p);
  const size_t colours = size_t{1} << bits;
  if (table.size() > colours) return false;
  table.resize(colours, 0);
  const size_t stride = ((static_cast<size_t>(c.width) * bits + 31) / 32) * 4;
  const size_t offset = 14 + 40 + 4 * colours;
  std::vector<uint8_t> f(offset + stride * c.height, 0);
  auto u32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  u32(2, static_cast<uint32_t>(f.size()));
  u32(10, static_cast<uint32_t>(offset));
  u32(14, 40);
  u32(18, static_cast<uint32_t>(c.width));
  u32(22, static_cast<uint32_t>(c.height));
  f[26] = 1;
  f[28] = static_cast<uint8_t>(bits);
  u32(34, static_cast<uint32_t>(stride * c.height));
  u32(46, static_cast<uint32_t>(colours));
  for (size_t i = 0; i < colours; ++i) u32(54 + 4 * i, table[i]);  // B, G, R, 0
  for (int y = 0; y < c.height; ++y) {
    uint8_t* row = &f[offset + stride * static_cast<size_t>(c.height - 1 - y)];
    for (int x = 0; x < c.width; ++x) {
      const int v = index[c.pixels[static_cast<size_t>(y) * c.width + x]];
      if (bits == 8) row[x] = static_cast<uint8_t>(v);
      else row[x / 2] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  return static_cast<bool>(out);
}

enum class Kind { Layer, Mask, Image, Hdd, Logo };

struct Entry {
  int id;
  Kind kind;
  int left, top, right, bottom;  // where the unit or highlight lies in the 200 × 200 picture
};

std::vector<Entry> Entries() {
  std::vector<Entry> e;
  auto layer = [&](int id, int l, int t, int r, int b) { e.push_back({id, Kind::Layer, l, t, r, b}); };
  auto pair = [&](int mask, int image, int l, int t, int r, int b) {
    e.push_back({mask, Kind::Mask, l, t, r, b});
    e.push_back({image, Kind::Image, l, t, r, b});
  };
  // The body, its plinth or a paper-feed unit of two, three or four drawers, the large-capacity
  // trays on the left, the output units on the right.
  layer(101, 60, 10, 140, 38);
  layer(102, 55, 40, 145, 150);
  layer(103, 58, 150, 142, 160);
  layer(161, 55, 150, 145, 178);
  layer(162, 55, 150, 145, 186);
  layer(163, 55, 150, 145, 194);
  layer(164, 55, 150, 145, 198);
  layer(151, 8, 112, 55, 178);
  layer(152, 8, 100, 55, 190);
  for (int id : {250, 251, 261, 262, 263, 264, 271, 272, 273, 274, 275, 276, 277, 278, 280, 281, 282, 283, 284}) {
    const int depth = id == 250 || id == 251 ? 25 : id < 270 ? 35 : id < 280 ? 45 : 52;
    layer(id, 145, 55, 145 + depth, 150);
  }
  for (int id : {400, 401, 402, 403, 406, 407}) layer(id, 150, 20, 190, 50);
  // Paper sources.
  pair(212, 211, 62, 120, 138, 130);  // tray 1
  pair(214, 213, 62, 133, 138, 143);  // tray 2
  pair(216, 215, 80, 154, 138, 164);  // tray 3
  pair(218, 217, 80, 168, 138, 178);  // tray 4
  pair(220, 219, 30, 92, 55, 102);    // bypass
  pair(232, 231, 80, 154, 138, 190);  // tandem trays
  pair(202, 201, 12, 120, 51, 170);   // large-capacity tray on unit 1
  pair(204, 203, 12, 108, 51, 182);   // on unit 2
  // Output destinations: the inner tray, then strips down the output unit.
  pair(301, 300, 70, 44, 130, 54);
  int n = 0;
  for (int first : {350, 352, 354, 404, 450, 452, 454, 456, 458, 460, 462, 464, 466, 468, 500, 502, 504, 506, 508, 510,
                    512, 514, 550, 552}) {
    const int top = 58 + (n++ % 9) * 10;
    pair(first + 1, first, 150, top, 195, top + 8);
  }
  e.push_back({601, Kind::Hdd, 0, 0, 39, 17});
  e.push_back({602, Kind::Hdd, 0, 0, 39, 17});
  e.push_back({801, Kind::Logo, 0, 0, 176, 120});
  return e;
}

uint32_t Highlight(int id) { return id < 300 ? 0xF08020 : 0x2080F0; }

Canvas Shipped(const Entry& e) {
  switch (e.kind) {
    case Kind::Layer: {
      Canvas c(200, 200, kWhite);
      c.Frame(e.left, e.top, e.right, e.bottom, kBlack);
      c.Frame(e.left + 1, e.top + 1, e.right - 1, e.bottom - 1, kBlack);
      if (e.id >= 161 && e.id <= 164)
        for (int y = 158; y < e.bottom - 4; y += 8) c.Fill(e.left + 10, y, e.right - 10, y + 1, 0x808080);
      Label(c, e.left + 4, e.top + 4, e.id, kBlack);
      return c;
    }
    case Kind::Mask: {
      Canvas c(200, 200, kWhite);
      c.Fill(e.left, e.top, e.right, e.bottom, kBlack);
      return c;
    }
    case Kind::Image: {
      Canvas c(200, 200, kBlack);
      c.Fill(e.left, e.top, e.right, e.bottom, Highlight(e.id));
      return c;
    }
    case Kind::Hdd: {
      Canvas c(39, 17, kWhite);
      c.Frame(1, 2, 38, 15, kBlack);
      if (e.id == 602) {
        c.Fill(2, 3, 37, 14, 0x606060);
        c.Fill(31, 10, 35, 12, 0x20C020);
      } else {
        for (int x = 2; x < 37; ++x) c.Put(x, 3 + (x - 2) * 11 / 35, 0x808080);
      }
      return c;
    }
    case Kind::Logo: {
      Canvas c(176, 120, kWhite);
      c.Frame(0, 0, 176, 120, kBlack);
      Label(c, 76, 52, e.id, kBlack);
      return c;
    }
  }
  return Canvas(1, 1, kWhite);
}

// The code colour of an id: distinct from black, white and every other code and its inverse.
uint32_t Code(int id) { return (static_cast<uint32_t>(id & 0xFF) << 16) | (static_cast<uint32_t>(0x40 + (id >> 8)) << 8) | 0xA5; }

Canvas Tagged(const Entry& e, int ordinal) {
  const int cx = (ordinal % 10) * 20, cy = (ordinal / 10) * 20;
  switch (e.kind) {
    case Kind::Layer: {
      Canvas c(200, 200, kWhite);
      c.Fill(cx, cy, cx + 20, cy + 20, Code(e.id));
      return c;
    }
    case Kind::Mask: {
      Canvas c(200, 200, kWhite);
      c.Fill(cx, cy, cx + 20, cy + 20, kBlack);
      return c;
    }
    case Kind::Image: {
      Canvas c(200, 200, kBlack);
      c.Fill(cx, cy, cx + 20, cy + 20, Code(e.id));
      return c;
    }
    case Kind::Hdd: return Canvas(39, 17, Code(e.id));
    case Kind::Logo: return Canvas(176, 120, Code(e.id));
  }
  return Canvas(1, 1, kWhite);
}

// The cell of an image is its mask's: the pair shares one place.
std::map<int, int> Ordinals(const std::vector<Entry>& entries) {
  std::map<int, int> ordinal;
  int next = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.kind == Kind::Image) ordinal[e.id] = ordinal[entries[i - 1].id];
    else ordinal[e.id] = next++;
  }
  return ordinal;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_view_bitmaps OUT-FOLDER SOURCE.cpp\n");
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out / "shipped");
  fs::create_directories(out / "tagged");
  const std::vector<Entry> entries = Entries();
  const std::map<int, int> ordinal = Ordinals(entries);
  std::string asmText, table;
  for (const Entry& e : entries) {
    const int bits = e.kind == Kind::Hdd ? 4 : 8;
    const std::string name = std::to_string(e.id) + ".bmp";
    if (!WriteBmp(out / "shipped" / name, Shipped(e), bits) ||
        !WriteBmp(out / "tagged" / name, Tagged(e, ordinal.at(e.id)), bits)) {
      std::fprintf(stderr, "make_view_bitmaps: could not write %s\n", name.c_str());
      return 1;
    }
    const std::string label = "vldr_view_bitmap_" + std::to_string(e.id);
    asmText += "  \" .globl " + label + "\\n .hidden " + label + "\\n .globl " + label + "_end\\n .hidden " + label + "_end\\n" + label + ":\\n .incbin \\\"" + (out / "shipped" / name).string() + "\\\"\\n" + label + "_end:\\n\"\n";
    table += "    {" + std::to_string(e.id) + ", " + label + ", " + label + "_end},\n";
  }
  std::string externs;
  for (const Entry& e : entries) {
    const std::string label = "vldr_view_bitmap_" + std::to_string(e.id);
    externs += "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char " + label + "[], " + label + "_end[];\n";
  }
  std::ofstream src(argv[2]);
  src << "// Written by make_view_bitmaps: the printer view's bitmaps as VLDRPROC's resources.\n"
         "#include \"view_bitmaps.h\"\n\n#include <plat/ui_resources.h>\n\n"
         "asm(\".pushsection .rodata\\n .balign 4\\n\"\n"
      << asmText << "  \".popsection\\n\");\n\n"
      << externs
      << "\nnamespace {\nstruct Resource {\n  int id;\n  const unsigned char* begin;\n  const unsigned char* end;\n};\n"
         "const Resource kResources[] = {\n"
      << table
      << "};\n}  // namespace\n\n"
         "void View_RegisterBitmaps(HINSTANCE self) {\n"
         "  for (const Resource& r : kResources)\n"
         "    plat::ui::RegisterBitmapResource(self, r.id, r.begin, static_cast<size_t>(r.end - r.begin));\n}\n";
  return src ? 0 : 1;
}
