// The process-wide cipher settings and their reader. "UI_Encryption" is a list section of 64-byte
// {key[32]; value[32]} entries; keys and values compare case-insensitively as whole texts (a text
// ends at its NUL or at the end of its field, so an unterminated field is never read past).
#include "cipher_settings.h"

#include "cipher_lifecycle.h"
#include "module_handles.h"
#include "vpd_file.h"

#include <win/text.h>

#include <cstring>

namespace {

CipherSettings g_CipherSettings;

constexpr char kSection[] = "UI_Encryption";

bool Is(const char* field, const char* word) {
  return win::FieldEqualNoCase(field, 32, word, std::strlen(word) + 1);
}

struct Target {
  uint32_t* mode;
  int32_t* keyId;
  int32_t* subId;
};

// The value of an entry as a terminated text.
struct Value {
  char text[33] = {};
  explicit Value(const VpdSettingEntry& e) { std::memcpy(text, e.value, 32); }
};

struct ModeWord {
  const char* word;
  uint32_t mode;
};
constexpr ModeWord kModeWords[] = {{"AES", kCipherAes}, {"DES", kCipherDes}};

struct SettingRule {
  const char* key;
  void (*apply)(const VpdSettingEntry& e, const Target& t);
};
constexpr SettingRule kRules[] = {
    {"Encryption",
     [](const VpdSettingEntry& e, const Target& t) {
       *t.mode = kCipherNone;
       for (const ModeWord& w : kModeWords)
         if (Is(e.value, w.word)) *t.mode = w.mode;
     }},
    {"EncKeyID", [](const VpdSettingEntry& e, const Target& t) { *t.keyId = Txt_ParseInt(Value(e).text); }},
    {"ModelID", [](const VpdSettingEntry& e, const Target& t) { *t.subId = Txt_ParseInt(Value(e).text); }},
};

}  // namespace

const CipherSettings& Cry_GetCipherSettings() { return g_CipherSettings; }

void Cry_SetCipherSettings(const CipherSettings& settings) { g_CipherSettings = settings; }

void Cry_ReadCipherSettingsInto(VpdFile* file, uint32_t* mode, int32_t* keyId, int32_t* subId) {
  if (!file || !mode || !keyId || !subId) return;
  VpdSectionEntry entry;
  VpdSectionHeader header;
  if (!Vpd_OpenSection(file, kSection, &entry, &header)) return;
  DWORD listAt = 0;
  VpdListHeader list{};
  if (!Vpd_ReadDword(file, header.indexOffset, &listAt) ||
      !Vpd_ReadBytes(file, listAt, sizeof list, &list))
    return;
  const DWORD count = Vpd_BoundCount(file, list.arrayOffset, sizeof(VpdSettingEntry), list.count);
  const Target target{mode, keyId, subId};
  for (DWORD i = 0; i < count; ++i) {
    DWORD at = 0;
    VpdSettingEntry e{};
    if (!Vpd_ElementOffset(file, list.arrayOffset, sizeof e, i, &at) ||
        !Vpd_ReadBytes(file, at, sizeof e, &e))
      break;
    for (const SettingRule& rule : kRules)
      if (Is(e.key, rule.key)) rule.apply(e, target);
  }
}

void Cry_ReadCipherSettings(VpdFile* file) {
  CipherSettings s = g_CipherSettings;
  Cry_ReadCipherSettingsInto(file, &s.mode, &s.keyId, &s.subId);
  g_CipherSettings = s;
  Cry_AttachCipherKeys(Mod_GetInstance());
}
