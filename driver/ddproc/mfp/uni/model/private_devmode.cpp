// Text and byte-run access to the private DEVMODE's fields (the scalar accessors are inline in
// the header).
#include "private_devmode.h"

#include <cstring>

bool Pdm_SetText(BYTE* dm, PdmText field, const char* text) {
  char* dst = reinterpret_cast<char*>(dm + field.offset);
  std::memset(dst, 0, field.chars);
  if (!text || field.chars == 0) return true;
  size_t n = 0;
  while (n + 1 < field.chars && text[n]) {
    dst[n] = text[n];
    ++n;
  }
  return text[n] == 0;
}

bool Pdm_SetWideText(BYTE* dm, PdmWideText field, const char16_t* text) {
  BYTE* dst = dm + field.offset;
  std::memset(dst, 0, 2u * field.chars);
  if (!text || field.chars == 0) return true;
  size_t n = 0;
  while (n + 1 < field.chars && text[n]) {
    dst[2 * n] = static_cast<BYTE>(text[n]);
    dst[2 * n + 1] = static_cast<BYTE>(text[n] >> 8);
    ++n;
  }
  return text[n] == 0;
}

void Pdm_SetWidePrefix(BYTE* dm, PdmWideText field, const char16_t* text, size_t count) {
  if (count > field.chars) count = field.chars;
  BYTE* dst = dm + field.offset;
  std::memset(dst, 0, 2 * count);
  for (size_t n = 0; text && n < count && text[n]; ++n) {
    dst[2 * n] = static_cast<BYTE>(text[n]);
    dst[2 * n + 1] = static_cast<BYTE>(text[n] >> 8);
  }
}

void Pdm_GetText(const BYTE* dm, PdmText field, char* dest, size_t capacity) {
  if (!dest || capacity == 0) return;
  const char* src = reinterpret_cast<const char*>(dm + field.offset);
  size_t n = 0;
  while (n < field.chars && n + 1 < capacity && src[n]) {
    dest[n] = src[n];
    ++n;
  }
  dest[n] = 0;
}

void Pdm_GetWideText(const BYTE* dm, PdmWideText field, char16_t* dest, size_t capacity) {
  if (!dest || capacity == 0) return;
  const BYTE* src = dm + field.offset;
  size_t n = 0;
  while (n < field.chars && n + 1 < capacity) {
    char16_t c = static_cast<char16_t>(src[2 * n] | (src[2 * n + 1] << 8));
    if (!c) break;
    dest[n++] = c;
  }
  dest[n] = 0;
}

void Pdm_ClearBytes(BYTE* dm, PdmBytes field) { std::memset(dm + field.offset, 0, field.size); }
