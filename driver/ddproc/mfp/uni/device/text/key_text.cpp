// The language-tag table and the key comparison (key_text.h).
#include "key_text.h"

#include <win/text.h>

#include <iterator>

namespace {

// Finds a language tag by a linear scan over a constant table, and compares keys with a
// strcmp-like result where 0 means equal. Neither function keeps state, and the returned tag
// points at a literal, so callers must not free it.
struct LangRow {
  WORD id;
  const char16_t* tag;
};
constexpr LangRow kLanguageTags[] = {
    {0x09, u"EN"},    {0x409, u"EN-US"}, {0x809, u"EN-GB"}, {0x0C, u"FR"},    {0x07, u"DE"},     {0x10, u"IT"},
    {0x0A, u"ES"},    {0x11, u"JA"},     {0x804, u"ZH-CN"}, {0x404, u"ZH-TW"}, {0x12, u"KO"},    {0x05, u"CS"},
    {0x0D, u"HE"},    {0x0E, u"HU"},     {0x15, u"PL"},     {0x16, u"PT"},    {0x416, u"PT-BR"}, {0x816, u"PT-PT"},
    {0x19, u"RU"},    {0x1B, u"SK"},     {0x01, u"AR"},     {0x06, u"DA"},    {0x1D, u"SV"},     {0x0B, u"FI"},
    {0x14, u"NO"},    {0x13, u"NL"},     {0x18, u"RO"},     {0x1F, u"TR"},    {0x08, u"EL"},     {0x27, u"LT"},
    {0x25, u"ET"},    {0x26, u"LV"},     {0x24, u"SL"},     {0x22, u"UK"},    {0x1A, u"HR"},     {0x3E, u"MS"},
    {0x21, u"ID"},    {0x1E, u"TH"},     {0x2A, u"VI"},     {0x20, u"UR"},    {0x39, u"HI"},     {0x50, u"MN"},
    {0x36, u"AF"},    {0x03, u"CA"},     {0x29, u"FA"},     {0x23, u"BE"},    {0x02, u"BG"},     {0x3A, u"MT"},
    {0x0F, u"IS"},    {0x42D, u"EU-ES"},
};
// Stops the build when a row is added or lost without this count being changed too.
static_assert(std::size(kLanguageTags) == 50);

}  // namespace

const char16_t* Lang_TagFromLangId(WORD langId) {
  for (const LangRow& row : kLanguageTags)
    if (row.id == langId) return row.tag;
  return nullptr;
}

int Str_EqualNoCase(const char* a, const char* b) {
  // Two nulls count as equal, but null and "" differ.
  if (!a || !b) return a == b ? 0 : 1;
  return win::StrEqualNoCase(a, b) ? 0 : 1;
}
