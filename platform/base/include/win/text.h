// UTF-16 text helpers, code-page conversion and the wide formatter.
//
// Text inside the system is UTF-16 in char16_t. The helpers here are the subset of the C runtime's
// wide-string functions that the system uses, with Windows semantics: case-insensitive comparison
// folds A-Z only (as the system's keys are ASCII), and every copy takes the destination capacity.
#pragma once

#include <win/types.h>

#include <cstdarg>
#include <string>
#include <string_view>

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_UTF8 65001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

extern "C" {
// Converts between a code page and UTF-16 with the Win32 contract: a count of -1 includes the
// terminator; a destination size of 0 returns the needed size; a short destination fails with
// ERROR_INSUFFICIENT_BUFFER. CP_UTF8 is converted here (lone surrogates become U+FFFD); CP_ACP
// follows the layer's ANSI code page setting (1252 unless set otherwise).
PLATAPI int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcCount,
                                       LPWSTR dst, int dstCount);
PLATAPI int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcCount,
                                       LPSTR dst, int dstCount, LPCSTR defaultChar,
                                       BOOL* usedDefault);
PLATAPI UINT WINAPI GetACP();
}

namespace win {

// Length in code units up to the first NUL.
PLATAPI size_t StrLen(const char16_t* s);
// Length up to the first NUL, at most max (the NUL need not lie inside).
// (Inline: the readers of fixed-size fields call it for every field.)
template <typename C>
inline size_t StrLenBoundedImpl(const C* s, size_t max) {
  if (!s) return 0;
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}
inline size_t StrLenBounded(const char16_t* s, size_t max) { return StrLenBoundedImpl(s, max); }
inline size_t StrLenBounded(const char* s, size_t max) { return StrLenBoundedImpl(s, max); }
// Copies at most capacity - 1 units and always terminates (capacity 0 writes nothing).
// Returns true when the whole source fitted.
PLATAPI bool StrCopy(char16_t* dst, size_t capacity, const char16_t* src);
PLATAPI bool StrCopy(char* dst, size_t capacity, const char* src);
// Appends with the same rule.
PLATAPI bool StrAppend(char16_t* dst, size_t capacity, const char16_t* src);
// A-Z folded to a-z, nothing else.
inline char16_t ToLowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
inline char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// Whole-string comparison, A-Z folded to a-z only; a null pointer reads as the empty text.
PLATAPI int StrCompareNoCase(const char16_t* a, const char16_t* b);
PLATAPI int StrCompareNoCase(const char* a, const char* b);
PLATAPI bool StrEqualNoCase(const char16_t* a, const char16_t* b);
inline bool StrEqualNoCase(const char* a, const char* b) {  // inline: model look-ups call it often
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    const char ca = ToLowerAscii(*a);
    if (ca != ToLowerAscii(*b)) return false;
    if (ca == 0) return true;
  }
}
// Comparison within fixed-size fields: texts end at their NUL or at the field's end.
PLATAPI bool FieldEqualNoCase(const char* a, size_t aField, const char* b, size_t bField);
PLATAPI void LowerAscii(char16_t* s);

// Conversions for the system's own use (never fail: invalid input becomes U+FFFD / '?').
PLATAPI std::u16string Utf8ToUtf16(std::string_view utf8);
PLATAPI std::string Utf16ToUtf8(std::u16string_view utf16);
// True when the bytes are valid UTF-8 throughout (so Utf8ToUtf16 replaces nothing).
PLATAPI bool IsValidUtf8(std::string_view utf8);
// Widens an ASCII literal or Latin-1 text.
PLATAPI std::u16string Widen(std::string_view s);

// Formatter with Windows semantics: %s, %ws and %ls take UTF-16 text, %hs and %S take 8-bit text,
// %d %i %u %x %X %o %c take 32-bit values (%ld, %lu, %lx are 32-bit too), %I64d/%lld 64-bit,
// %f %e %g are printed in the C locale whatever the process locale, %p, %%; flags - + 0 space #,
// width and precision (also *). Writes at most capacity - 1 units and a NUL; returns the length
// written, or -1 when the output did not fit (the buffer then holds the cut, terminated text).
PLATAPI int FormatW(char16_t* dst, size_t capacity, const char16_t* format, ...);
PLATAPI int FormatVW(char16_t* dst, size_t capacity, const char16_t* format, va_list args);
PLATAPI std::u16string FormatString(const char16_t* format, ...);
PLATAPI std::u16string FormatStringV(const char16_t* format, va_list args);
// The same rules for 8-bit output (%s takes 8-bit text here, %ws/%ls/%S UTF-16).
PLATAPI int FormatA(char* dst, size_t capacity, const char* format, ...);
PLATAPI int FormatVA(char* dst, size_t capacity, const char* format, va_list args);

}  // namespace win
