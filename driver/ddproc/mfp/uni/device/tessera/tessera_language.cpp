// The language table and the spelling of the language code. The table's entries are the device's
// own spellings; a tag is looked up without regard to case, so "EN" finds "En" and "HE" finds "he".
#include "tessera/tessera_language.h"

#include <win/text.h>

#include <cstring>

namespace {

constexpr const char* kLanguages[] = {
    "Ja", "En", "De", "Fr", "It", "Nl", "Es", "Da", "Cs", "Pt", "Sv", "No", "Fi", "Hu",
    "El", "Tr", "Zh_Tw", "Zh_Cn", "Ko", "Ru", "Hr", "Uk", "Ro", "Sl", "Ar", "Th", "Ms", "Pl",
    "aa", "ab", "af", "am", "as", "ay", "az", "ba", "be", "bg", "bh", "bi", "bn", "bo",
    "br", "ca", "co", "cy", "dz", "eo", "et", "eu", "fa", "fj", "fo", "fy", "ga", "gd",
    "gl", "gn", "gu", "ha", "he", "hi", "hy", "ia", "id", "ie", "ik", "is", "iu", "jw",
    "ka", "kk", "kl", "km", "kn", "ks", "ku", "ky", "la", "ln", "lo", "lt", "lv", "mg",
    "mi", "mk", "ml", "mn", "mo", "mr", "mt", "my", "na", "ne", "oc", "om", "or", "pa",
    "ps", "qu", "rm", "rn", "rw", "sa", "sd", "sg", "sh", "si", "sk", "sm", "sn", "so",
    "sq", "sr", "ss", "st", "su", "sw", "ta", "te", "tg", "ti", "tk", "tl", "tn", "to",
    "ts", "tt", "tw", "ug", "ur", "uz", "vi", "vo", "wo", "xh", "yi", "yo", "za", "zu",
    "Other",
};
static_assert(sizeof kLanguages / sizeof kLanguages[0] == 141);

struct Spelling {
  const char* tag;
  const char* code;
};
// Tags whose code is not their own spelling.
constexpr Spelling kRespelled[] = {{"ZH-TW", "Zh_Tw"}, {"ZH-CN", "Zh_Cn"}};

constexpr int kMaxTagBytes = MAX_PATH - 1;

}  // namespace

void Tsra_LanguageCodeFor(const char16_t* tag, char* buffer, DWORD size) {
  if (!buffer || size == 0) return;
  std::memset(buffer, 0, size);
  char ansi[kMaxTagBytes + 1] = {};
  if (tag) {
    int length = static_cast<int>(win::StrLenBounded(tag, kMaxTagBytes));
    WideCharToMultiByte(CP_ACP, 0, tag, length, ansi, kMaxTagBytes, nullptr, nullptr);
  }
  const char* code = ansi;
  for (const Spelling& s : kRespelled) {
    if (win::StrEqualNoCase(ansi, s.tag)) code = s.code;
  }
  if (code == ansi) {
    for (const char* entry : kLanguages) {
      if (win::StrEqualNoCase(ansi, entry)) {
        code = entry;
        break;
      }
    }
  }
  win::StrCopy(buffer, size, code);
}

void Tsra_GetLanguageCode(char* buffer, DWORD size) { Tsra_LanguageCodeFor(Tsra_GetLanguageTag(), buffer, size); }
