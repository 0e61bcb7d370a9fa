// The font engine's catalogue: the font configuration (loaded once per process, reloaded only
// when the setting FONT_CONFIG names another file), its TrueType faces with their names and
// table values, the face files (read once, a few kept), and the face a logical font resolves to.
//
// Families enter the configuration only as values (FcPatternAddString), never as pattern text,
// so a family name from a ticket cannot add properties to the match.
#include "font_engine.h"

#include <win/error.h>
#include <win/text.h>
#include <plat/gdi_object.h>
#include <plat/settings.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>

namespace plat::gdi {

// The rasteriser's side of a loaded face. Closing it takes the rasteriser's lock, which is not
// recursive, so the last reference to a FontFace must never be dropped by a thread that already
// holds that lock. A face that failed to open stays null and is closed without locking.
struct FontFace::Engine {
  FT_Face face = nullptr;
  ~Engine() {
    if (face) {
      std::lock_guard<std::mutex> g(engine::RasteriserLock());
      FT_Done_Face(face);
    }
  }
};

// Constructor and destructor are defined here, where Engine is a complete type, because the unique
// pointer to it must be able to delete it.
FontFace::FontFace() = default;
FontFace::~FontFace() = default;

namespace engine {
namespace {

// Counts each load of a configuration, failed ones included; read through
// testing::ConfigurationLoads.
std::atomic<unsigned> g_configurationLoads{0};

// The one library object, made on first use. If it cannot be initialised it stays null for the
// rest of the process, so callers test it before opening a face.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Turns a name record into UTF-16. The record's bytes belong to the face and carry no terminator,
// so the length comes from string_len and the text is copied out before the face is closed.
std::u16string NameFromRecord(const FT_SfntName& name) {
  std::u16string text;
  if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
    // These records hold big-endian UTF-16: the bytes 0x00 0x41 give U+0041, 'A'. The test on i +
    // 1 drops an odd last byte instead of reading past the record.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
      text.push_back(static_cast<char16_t>((name.string[i] << 8) | name.string[i + 1]));
  } else {
    for (FT_UInt i = 0; i < name.string_len; ++i) text.push_back(name.string[i]);
  }
  return text;
}

// A name of the face: the Windows English one, else any Windows one, else the Macintosh one.
std::u16string SfntName(FT_Face face, FT_UShort nameId) {
  // Rank 0 never beats the starting rank, so records of other platforms are passed over. Of equal
  // ranks the first record stays, because only a higher rank replaces it.
  int best = -1, bestRank = 0;
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    int rank = 0;
    if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == 0x409) rank = 3;
    else if (name.platform_id == TT_PLATFORM_MICROSOFT) rank = 2;
    else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == 0) rank = 1;
    if (rank > bestRank) {
      bestRank = rank;
      best = static_cast<int>(i);
    }
  }
  // No usable record gives an empty string, which FillInfo treats as a reason to leave the face
  // out when it is the family name.
  if (best < 0) return {};
  FT_SfntName name;
  FT_Get_Sfnt_Name(face, static_cast<FT_UInt>(best), &name);
  return NameFromRecord(name);
}

// Copies the table values out of an open face, in font units, so that the catalogue needs no open
// face afterwards. The tables belong to the face; one that is absent comes back null and leaves
// its members at their defaults. The caller holds the rasteriser's lock.
FaceMetrics ReadMetrics(FT_Face face) {
  FaceMetrics m;
  // The em is the divisor of every scaling to pixels, so a face that reports zero gets 2048.
  m.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
  m.xMin = static_cast<int>(face->bbox.xMin);
  m.yMin = static_cast<int>(face->bbox.yMin);
  m.xMax = static_cast<int>(face->bbox.xMax);
  m.yMax = static_cast<int>(face->bbox.yMax);
  m.hasVertical = FT_HAS_VERTICAL(face);
  m.monospace = FT_IS_FIXED_WIDTH(face);
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    m.hheaAscender = hhea->Ascender;
    m.hheaDescender = hhea->Descender;
    m.hheaLineGap = hhea->Line_Gap;
    m.advanceWidthMax = hhea->advance_Width_Max;
  }
  if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
    // The table holds degrees as 16.16 fixed point and the metrics hold tenths of a degree: -12
    // degrees is stored as -786432, and -786432 / 65536 * 10 gives -120.
    m.italicAngle = static_cast<int>(std::lround(post->italicAngle / 65536.0 * 10));
    m.underlinePosition = post->underlinePosition;
    m.underlineThickness = post->underlineThickness;
  }
  if (auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
    m.lowestRecPPEM = head->Lowest_Rec_PPEM;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF, so a non-null pointer alone does not
  // prove that the values are there.
  if (os2 && os2->version != 0xFFFF) {
    m.hasOs2 = true;
    m.winAscent = os2->usWinAscent;
    m.winDescent = os2->usWinDescent;
    m.typoAscender = os2->sTypoAscender;
    m.typoDescender = os2->sTypoDescender;
    m.typoLineGap = os2->sTypoLineGap;
    m.xAvgCharWidth = os2->xAvgCharWidth;
    m.weightClass = os2->usWeightClass;
    m.fsSelection = os2->fsSelection;
    m.fsType = os2->fsType;
    m.firstChar = os2->usFirstCharIndex;
    m.lastChar = os2->usLastCharIndex;
    // The default and break characters, the capital height and the x-height exist only from
    // version 2 of the table on; older tables get fixed values instead.
    m.defaultChar = os2->version >= 2 ? os2->usDefaultChar : 0;
    m.breakChar = os2->version >= 2 ? os2->usBreakChar : 0x20;
    m.capHeight = os2->version >= 2 ? os2->sCapHeight : 0;
    m.xHeight = os2->version >= 2 ? os2->sxHeight : 0;
    m.strikeoutPosition = os2->yStrikeoutPosition;
    m.strikeoutSize = os2->yStrikeoutSize;
    m.subscriptXSize = os2->ySubscriptXSize;
    m.subscriptYSize = os2->ySubscriptYSize;
    m.subscriptXOffset = os2->ySubscriptXOffset;
    m.subscriptYOffset = os2->ySubscriptYOffset;
    m.superscriptXSize = os2->ySuperscriptXSize;
    m.superscriptYSize = os2->ySuperscriptYSize;
    m.superscriptXOffset = os2->ySuperscriptXOffset;
    m.superscriptYOffset = os2->ySuperscriptYOffset;
    std::copy(os2->panose, os2->panose + 10, m.panose);
  } else {
    // Without an OS/2 table the horizontal header supplies the cell. Its descender is negative
    // below the baseline while winDescent counts downwards, so -434 becomes 434.
    m.winAscent = m.hheaAscender;
    m.winDescent = -m.hheaDescender;
    // Rebuilds the selection bits that FaceInfo::bold and FaceInfo::italic test from FreeType's
    // style flags; a face with neither flag gets the regular bit, 0x40.
    m.fsSelection = (face->style_flags & FT_STYLE_FLAG_BOLD ? 0x20 : 0) |
                    (face->style_flags & FT_STYLE_FLAG_ITALIC ? 0x01 : 0);
    if (!m.fsSelection) m.fsSelection = 0x40;
  }
  return m;
}

// Fills everything but path and index, which Scan sets. False means the face has no family name,
// and Scan then drops it because faces are looked up by family.
bool FillInfo(FT_Face face, FaceInfo* info) {
  info->family = SfntName(face, TT_NAME_ID_FONT_FAMILY);
  if (info->family.empty()) return false;
  info->styleName = SfntName(face, TT_NAME_ID_FONT_SUBFAMILY);
  info->fullName = SfntName(face, TT_NAME_ID_FULL_NAME);
  info->metrics = ReadMetrics(face);
  return true;
}

// Sort rank inside a family: regular 0, bold 1, italic 2, bold italic 3.
int StyleRank(const FaceInfo& f) { return (f.bold() ? 1 : 0) + (f.italic() ? 2 : 0); }

// Works on its own copy. Only A-Z change; other letters keep their code units, so accented
// capitals and small letters remain different.
std::u16string Folded(std::u16string s) {
  for (char16_t& c : s) c = win::ToLowerAscii(c);
  return s;
}

// The configuration of the setting FONT_CONFIG (or the system's) and its catalogue.
struct Configuration {
  // The value of FONT_CONFIG that this was loaded from; CurrentConfiguration compares it to decide
  // whether a reload is due.
  std::string source;
  // Owned here, and null when loading failed. The faces hold copies of paths and names, so a list
  // handed out by Catalogue may outlive it.
  FcConfig* config = nullptr;
  std::shared_ptr<const std::vector<FaceInfo>> faces;
  ~Configuration() {
    if (config) FcConfigDestroy(config);
  }
};

// Guards the configuration in force, and is held during a whole load so that threads arriving
// together scan the fonts once. Scan takes the rasteriser's lock under it, so code holding the
// rasteriser's lock must not ask for the configuration.
std::mutex g_configLock;
// The configuration in force. It is released by an exit handler registered when the first one
// is loaded, which then ends the font library's own state (FcFini needs every configuration
// gone, so it is called here and nowhere else).
std::shared_ptr<Configuration>& ConfigurationInForce() {
  // Allocated and never deleted, so the pointer itself still exists when the exit handler resets
  // it, whatever the order in which static objects are destroyed.
  static auto* current = new std::shared_ptr<Configuration>();
  return *current;
}

void ReleaseAtExit() {
  std::lock_guard<std::mutex> g(g_configLock);
  ConfigurationInForce().reset();
  FcFini();
}

// Returns a configuration that the caller owns, or null. An empty name means the system's own
// configuration; a named file is parsed into a new one whose fonts must then be built before they
// can be listed.
FcConfig* LoadConfig(const std::string& file) {
  if (file.empty()) return FcInitLoadConfigAndFonts();
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

// Lists the TrueType outline faces that fontconfig knows, opens each once with FreeType for its
// names and metrics, and sorts the result. A face that cannot be opened is skipped, and a failed
// listing gives an empty catalogue, never null.
std::shared_ptr<const std::vector<FaceInfo>> Scan(FcConfig* config) {
  auto faces = std::make_shared<std::vector<FaceInfo>>();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  // Only the file and the index are asked for; names and metrics come from the face's own tables,
  // not from fontconfig.
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return faces;
  // Held for the whole loop, since every pass opens, reads and closes a face. Calling a FontFace
  // method or LoadFace in here would deadlock.
  std::lock_guard<std::mutex> g(RasteriserLock());
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), reinterpret_cast<const char*>(file), index, &face) != 0)
      continue;
    FaceInfo info;
    // The string still belongs to the font set, so it is copied before the set is destroyed below.
    info.path = reinterpret_cast<const char*>(file);
    info.index = index;
    if (FT_IS_SFNT(face) && FillInfo(face, &info)) faces->push_back(std::move(info));
    FT_Done_Face(face);
  }
  FcFontSetDestroy(set);
  std::stable_sort(faces->begin(), faces->end(), [](const FaceInfo& a, const FaceInfo& b) {
    std::u16string fa = Folded(a.family), fb = Folded(b.family);
    if (fa != fb) return fa < fb;
    if (StyleRank(a) != StyleRank(b)) return StyleRank(a) < StyleRank(b);
    // Path and index settle the remaining ties, so the order does not depend on the order in which
    // fontconfig lists the files.
    return std::tie(a.path, a.index) < std::tie(b.path, b.index);
  });
  return faces;
}

// Returns the configuration for the present value of FONT_CONFIG, loading it if the value has
// changed. The caller's reference keeps it alive, together with pointers into its faces, even if
// another thread replaces it meanwhile.
std::shared_ptr<Configuration> CurrentConfiguration() {
  std::string source = plat::SettingOr("FONT_CONFIG", "");
  std::lock_guard<std::mutex> g(g_configLock);
  std::shared_ptr<Configuration>& current = ConfigurationInForce();
  if (current && current->source == source) return current;
  auto fresh = std::make_shared<Configuration>();
  fresh->source = source;
  fresh->config = LoadConfig(source);
  // A failed load also comes into force, with an empty catalogue, so it is not tried again on
  // every call but only once the setting changes.
  fresh->faces = fresh->config ? Scan(fresh->config) : std::make_shared<std::vector<FaceInfo>>();
  ++g_configurationLoads;
  // The initialiser of a static runs once, so later reloads do not register the handler again and
  // FcFini is called a single time.
  static const bool registered = std::atexit(ReleaseAtExit) == 0;
  (void)registered;
  current = fresh;
  return fresh;
}

// Face files, read once; the last few stay in memory while no face holds them.
std::mutex g_fileLock;
// Weak references find a file that is still in memory without keeping it there; the queue below
// holds the strong ones. Neither container is ever destroyed, so no cached bytes are freed during
// static destruction.
std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>>& g_files = *new std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>>();
std::deque<std::shared_ptr<const std::vector<unsigned char>>>& g_recentFiles = *new std::deque<std::shared_ptr<const std::vector<unsigned char>>>();
// The ninth file read pushes out the first. The order is that of reading: a later hit does not
// move a file back.
constexpr size_t kRecentFiles = 8;

// Returns the whole file as shared bytes, or null if it cannot be opened. The lock is held while
// reading, so two threads asking for one path do not read it twice.
std::shared_ptr<const std::vector<unsigned char>> ReadFile(const std::string& path) {
  std::lock_guard<std::mutex> g(g_fileLock);
  // The lookup adds an empty entry for an unknown path. If the file then fails to open, that entry
  // counts as expired and the sweep after the next successful read removes it.
  if (auto known = g_files[path].lock()) return known;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
  std::shared_ptr<const std::vector<unsigned char>> file = bytes;
  g_files[path] = file;
  g_recentFiles.push_back(file);
  // This gives up only the cache's reference; a file that a loaded face still holds stays in
  // memory and can still be found through its weak entry.
  if (g_recentFiles.size() > kRecentFiles) g_recentFiles.pop_front();
  for (auto it = g_files.begin(); it != g_files.end();)
    it = it->second.expired() ? g_files.erase(it) : std::next(it);
  return file;
}

// Big-endian 32-bit value at a byte position: 00 01 00 00 gives 0x00010000. A position too near
// the end gives 0 instead of reading outside the file.
unsigned ReadBe32(const std::vector<unsigned char>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return (unsigned{b[at]} << 24) | (unsigned{b[at + 1]} << 16) | (unsigned{b[at + 2]} << 8) | b[at + 3];
}

// Loaded faces by file and index; a few stay loaded while no font holds them.
std::mutex g_faceLock;
// Works like the file cache, one level up: a weak entry for each face and a queue of strong
// references in order of loading.
std::map<std::pair<std::string, int>, std::weak_ptr<const FontFace>>& g_faces = *new std::map<std::pair<std::string, int>, std::weak_ptr<const FontFace>>();
std::deque<std::shared_ptr<const FontFace>>& g_recentFaces = *new std::deque<std::shared_ptr<const FontFace>>();
constexpr size_t kRecentFaces = 16;

// Resolutions of (folded family, bold, italic) in the configuration in force.
struct ResolutionKey {
  // Folded before it is stored, so that "Arial" and "ARIAL" share one entry. The defaulted
  // comparison supplies the ordering that the map needs.
  std::u16string family;
  bool bold, italic;
  auto operator<=>(const ResolutionKey&) const = default;
};
std::mutex g_resolutionLock;
// Holds strong references, so a resolved face stays loaded until the table is cleared, even after
// it has left the queue of recent faces.
std::map<ResolutionKey, std::shared_ptr<const FontFace>>& g_resolutions = *new std::map<ResolutionKey, std::shared_ptr<const FontFace>>();
// The address of the configuration that the table was filled for. It is only compared, never
// followed, and is guarded by the same lock as the table.
const void* g_resolutionsOf = nullptr;
constexpr size_t kResolutions = 256;

// The catalogue face closest to the style among those of one family.
const FaceInfo* ClosestStyle(const std::vector<const FaceInfo*>& family, bool bold, bool italic) {
  const FaceInfo* best = nullptr;
  int bestScore = 0;
  for (const FaceInfo* f : family) {
    // A wrong slant costs 1000, more than weights between 100 and 900 can differ from 400 or 700,
    // so slant decides first. Asked for bold upright, a regular of 400 scores 300 and a bold
    // italic of 700 scores 1000: the regular wins. Equal scores keep the earlier catalogue face.
    int score = std::abs(f->metrics.weightClass - (bold ? 700 : 400)) + (f->italic() != italic ? 1000 : 0);
    if (!best || score < bestScore) {
      best = f;
      bestScore = score;
    }
  }
  return best;
}

// The configuration's best TrueType match for a family that is not installed.
const FaceInfo* Substitute(const Configuration& conf, const std::u16string& family, bool bold, bool italic) {
  // The result points into this vector, so the caller must hold the configuration for as long as
  // it uses the pointer.
  const std::vector<FaceInfo>& faces = *conf.faces;
  FcPattern* pattern = FcPatternCreate();
  std::string utf8 = win::Utf16ToUtf8(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions must come before the sort: the first applies the configuration's rules,
  // such as family aliases, and the second fills in the properties still unset.
  FcConfigSubstitute(conf.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* sorted = FcFontSort(conf.config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  const FaceInfo* found = nullptr;
  // The sorted list can hold fonts outside the catalogue, such as other formats, so it is walked
  // in order of preference until an entry has the path and index of a catalogue face.
  for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    for (const FaceInfo& f : faces)
      if (f.index == index && f.path == reinterpret_cast<const char*>(file)) {
        found = &f;
        break;
      }
  }
  if (sorted) FcFontSetDestroy(sorted);
  // If no entry matches, the first catalogue face serves, so null means that the catalogue is
  // empty.
  return found ? found : (faces.empty() ? nullptr : &faces.front());
}

}  // namespace

// Created on first use. The mutex is not recursive: whoever holds it must not call LoadFace or the
// glyph methods of FontFace.
std::mutex& RasteriserLock() {
  static std::mutex lock;
  return lock;
}

bool SameFamily(const std::u16string& a, const std::u16string& b) {
  return win::StrEqualNoCase(a.c_str(), b.c_str());
}

// The list returned stays valid after a change of configuration, because the caller shares
// ownership of it.
std::shared_ptr<const std::vector<FaceInfo>> Catalogue() { return CurrentConfiguration()->faces; }

// Opens a face at most once while it is in use or recently loaded. The face lock is held
// throughout and the file and rasteriser locks are taken under it, so neither of those may be held
// on entry.
std::shared_ptr<const FontFace> LoadFace(const FaceInfo& info) {
  std::lock_guard<std::mutex> g(g_faceLock);
  auto key = std::make_pair(info.path, info.index);
  if (auto known = g_faces[key].lock()) return known;
  auto file = ReadFile(info.path);
  if (!file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto face = std::make_shared<FontFace>();
  face->path = info.path;
  face->index = info.index;
  face->family = info.family;
  face->styleName = info.styleName;
  face->fullName = info.fullName;
  face->metrics = info.metrics;
  // FreeType does not copy the memory it opens a face from, so the face must hold these bytes
  // until it is closed.
  face->file = file;
  face->collection = ReadBe32(*file, 0) == 0x74746366u;  // 'ttcf'
  // A collection's header has a 32-bit offset for each face from byte 12 on: index 2 is read at 12
  // + 4 * 2 = 20. The table lookup of GetFontData starts from this offset.
  face->faceOffset = face->collection ? ReadBe32(*file, 12 + 4 * static_cast<size_t>(info.index)) : 0;
  face->engine = std::make_unique<FontFace::Engine>();
  {
    std::lock_guard<std::mutex> r(RasteriserLock());
    if (!Library() || FT_New_Memory_Face(Library(), file->data(), static_cast<FT_Long>(file->size()),
                                         info.index, &face->engine->face) != 0) {
      face->engine->face = nullptr;
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
  }
  // Runs after the rasteriser's lock has been released, because dropping the oldest face from the
  // queue may destroy it, and its destructor takes that lock.
  std::shared_ptr<const FontFace> loaded = face;
  g_faces[key] = loaded;
  g_recentFaces.push_back(loaded);
  if (g_recentFaces.size() > kRecentFaces) g_recentFaces.pop_front();
  return loaded;
}

}  // namespace engine

// Before "::" the name engine means the namespace, elsewhere the member that holds the
// rasteriser's face.
unsigned FontFace::GlyphCount() const {
  std::lock_guard<std::mutex> g(engine::RasteriserLock());
  return engine && engine->face ? static_cast<unsigned>(engine->face->num_glyphs) : 0;
}

// Returns 0, the missing glyph, for a character the face lacks and also when there is no open
// face.
unsigned FontFace::GlyphOf(char32_t codePoint) const {
  std::lock_guard<std::mutex> g(engine::RasteriserLock());
  if (!engine || !engine->face) return 0;
  return FT_Get_Char_Index(engine->face, codePoint);
}

// Measures a glyph in font units, since FT_LOAD_NO_SCALE skips scaling and hinting. On false the
// box is left as it was.
bool FontFace::Box(unsigned glyph, GlyphBox* box) const {
  std::lock_guard<std::mutex> g(engine::RasteriserLock());
  if (!engine || !engine->face || glyph >= static_cast<unsigned>(engine->face->num_glyphs)) return false;
  if (FT_Load_Glyph(engine->face, glyph, FT_LOAD_NO_SCALE) != 0) return false;
  // Refers to the face's single glyph slot, which the next load overwrites, so the values are
  // copied while the lock is still held.
  const FT_Glyph_Metrics& m = engine->face->glyph->metrics;
  box->lsb = static_cast<int>(m.horiBearingX);
  box->width = static_cast<int>(m.width);
  box->advance = static_cast<int>(m.horiAdvance);
  box->vertAdvance = static_cast<int>(m.vertAdvance);
  return true;
}

// Looks in three places: the font object itself, the table of resolutions, then the catalogue. No
// table or font lock is held while a face is being loaded, so two threads may resolve the same
// font at once, each storing its result.
std::shared_ptr<const FontFace> ResolveFont(const FontObject& font) {
  {
    std::lock_guard<std::mutex> g(font.engineLock);
    // Once a font has its face, this returns it without looking at the configuration again.
    if (font.engineData) return std::static_pointer_cast<const FontFace>(font.engineData);
  }
  auto conf = engine::CurrentConfiguration();
  const LOGFONTW& lf = font.logFont;
  std::u16string family(lf.lfFaceName, win::StrLenBounded(lf.lfFaceName, LF_FACESIZE));
  // The generic name is normally no installed family, so an empty face name ends in Substitute,
  // where the configuration picks the face.
  if (family.empty()) family = u"sans-serif";
  // Weights from 600 up ask for bold; everything below, including 0 for "don't care", asks for
  // regular.
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  engine::ResolutionKey key{engine::Folded(family), bold, italic};
  std::shared_ptr<const FontFace> face;
  {
    std::lock_guard<std::mutex> g(engine::g_resolutionLock);
    // Results of one configuration mean nothing in another, so the table is emptied before the
    // lookup when the configuration has changed.
    if (engine::g_resolutionsOf != conf.get()) {
      engine::g_resolutions.clear();
      engine::g_resolutionsOf = conf.get();
    }
    if (auto it = engine::g_resolutions.find(key); it != engine::g_resolutions.end()) face = it->second;
  }
  if (!face) {
    std::vector<const engine::FaceInfo*> members;
    for (const engine::FaceInfo& f : *conf->faces)
      if (engine::SameFamily(f.family, family)) members.push_back(&f);
    const engine::FaceInfo* info = members.empty() ? engine::Substitute(*conf, family, bold, italic)
                                                   : engine::ClosestStyle(members, bold, italic);
    if (!info) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    face = engine::LoadFace(*info);
    if (!face) return nullptr;
    std::lock_guard<std::mutex> g(engine::g_resolutionLock);
    // A full table is emptied as a whole; later calls fill it again through LoadFace.
    if (engine::g_resolutions.size() >= engine::kResolutions) engine::g_resolutions.clear();
    engine::g_resolutions[key] = face;
  }
  std::lock_guard<std::mutex> g(font.engineLock);
  font.engineData = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(face));
  return face;
}

// The temporary font object takes its own cached face with it, but the table of resolutions
// remains, so repeated calls stay cheap.
std::shared_ptr<const FontFace> ResolveLogFont(const LOGFONTW& logFont) {
  FontObject font(logFont);
  return ResolveFont(font);
}

// Scales font units to whole pixels, halves away from zero: 1854 at 16 pixels and 2048 units is
// 14.48, so 14. The product is formed in double, where it cannot overflow an int.
int ScaleToPixels(int value, int ppem, int unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  double scaled = static_cast<double>(value) * ppem / unitsPerEm;
  return static_cast<int>(std::lround(scaled));
}

// Gathers what drawing and measuring need from a context: face, logical font, pixel size,
// resolution and the styles to imitate. The output is written only on success; on failure the last
// error is set here or further down.
bool SelectedFontOf(HDC dc, SelectedFont* selected) {
  std::shared_ptr<DeviceContext> context = LookupDc(dc);
  if (!context || !selected) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  HGDIOBJ handle;
  {
    // Held only to read the handle, so the context is not locked while a font is being resolved
    // and perhaps loaded.
    std::lock_guard<std::recursive_mutex> g(context->lock);
    handle = context->selected[static_cast<int>(Slot::Font)];
  }
  auto font = LookupAs<FontObject>(handle, OBJ_FONT);
  // If the selected handle no longer leads to a font, the stock system font takes its place.
  if (!font) font = LookupAs<FontObject>(GetStockObject(SYSTEM_FONT), OBJ_FONT);
  if (!font) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  auto face = ResolveFont(*font);
  if (!face) return false;
  const LOGFONTW& lf = font->logFont;
  const FaceMetrics& m = face->metrics;
  int ppem;
  if (lf.lfHeight < 0) {
    // A negative height gives the em size directly: -12 means 12 pixels to the em.
    ppem = -lf.lfHeight;
  } else {
    // A cell height: the em is the part of it that the face's ascent and descent leave.
    int cell = lf.lfHeight ? lf.lfHeight : 16;
    // With ascent 1854, descent 434 and 2048 units, a cell of 16 pixels gives 16 * 2048 / 2288 =
    // 14.32, so an em of 14. If the face states no extent, the cell height itself is used, which
    // avoids dividing by zero.
    int extent = m.winAscent + m.winDescent;
    ppem = extent > 0 ? static_cast<int>(std::lround(static_cast<double>(cell) * m.unitsPerEm / extent)) : cell;
  }
  selected->face = face;
  selected->logFont = lf;
  selected->ppem = ppem;
  selected->dpiX = context->dpiX;
  selected->dpiY = context->dpiY;
  // Bold is imitated only when it was asked for and the face found is lighter than 600, as when a
  // family has no bold member. Slant is treated the same way.
  selected->simulatedBold = lf.lfWeight >= FW_SEMIBOLD && m.weightClass < 600;
  selected->simulatedItalic = lf.lfItalic && !face->italic();
  return true;
}

namespace testing {
unsigned ConfigurationLoads() { return engine::g_configurationLoads.load(); }
}  // namespace testing

}  // namespace plat::gdi
