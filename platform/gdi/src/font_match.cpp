// The face that draws a logical font, chosen by fontconfig over the layer's own configuration:
// only the faces of the DejaVu core set in the font folder (the setting FONT_DIR, by default the
// Debian folder of fonts-dejavu-core), never the machine's configuration, so that a picture looks
// the same on every machine. The request is built field by field with FcPatternAddString; no
// text from outside is ever parsed as a pattern.
#include <plat/gdi_object.h>
#include <plat/settings.h>
#include <win/text.h>

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

namespace plat::gdi {
namespace {

constexpr const char* kCoreFaces[] = {
    "DejaVuSans.ttf",  "DejaVuSans-Bold.ttf",  "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
};

// The generic names the layer's stock fonts and the dialogs' fonts use, and what they stand for.
struct FamilyAlias {
  const char16_t* name;
  const char* family;
};
constexpr FamilyAlias kAliases[] = {
    {u"", "DejaVu Sans"},          {u"sans-serif", "DejaVu Sans"}, {u"MS Shell Dlg", "DejaVu Sans"},
    {u"MS Shell Dlg 2", "DejaVu Sans"}, {u"System", "DejaVu Sans"}, {u"monospace", "DejaVu Sans Mono"},
    {u"serif", "DejaVu Serif"},
};

std::mutex g_lock;
FcConfig* g_config = nullptr;

// The configuration lives until the process ends, then is released with fontconfig's own state.
struct ConfigRelease {
  ~ConfigRelease() {
    if (g_config) FcConfigDestroy(g_config);
    g_config = nullptr;
    FcFini();
  }
} g_release;

FcConfig* Config() {
  if (g_config) return g_config;
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  const std::string folder = SettingOr("FONT_DIR", "/usr/share/fonts/truetype/dejavu");
  for (const char* file : kCoreFaces) {
    const std::string path = folder + "/" + file;
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
  }
  g_config = config;
  return g_config;
}

}  // namespace

FaceFile FaceFileOf(const FontObject& font) {
  const LOGFONTW& lf = font.logFont;
  std::u16string requested(lf.lfFaceName, win::StrLenBounded(lf.lfFaceName, LF_FACESIZE));
  std::string family = win::Utf16ToUtf8(requested);
  for (const FamilyAlias& alias : kAliases)
    if (win::StrEqualNoCase(requested.c_str(), alias.name)) family = alias.family;
  const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
  const bool italic = lf.lfItalic != 0;

  static std::map<std::tuple<std::string, int, bool>, FaceFile> cache;
  std::lock_guard<std::mutex> g(g_lock);
  auto key = std::make_tuple(family, weight, italic);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  FaceFile answer;
  FcConfig* config = Config();
  FcPattern* pattern = config ? FcPatternCreate() : nullptr;
  if (pattern) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        answer.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) answer.index = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  cache.emplace(key, answer);
  return answer;
}

}  // namespace plat::gdi
