// UTF-16 helpers, code-page conversion (own UTF-8, iconv for the ANSI code page) and the
// formatter with Windows semantics.
#include <win/error.h>
#include <win/text.h>
#include <plat/settings.h>

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <string>
#include <vector>

namespace win {

// A null text counts as empty.
size_t StrLen(const char16_t* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Copies at most capacity - 1 units and ends the result with a zero. With capacity 4, "abcd"
// leaves "abc" and returns false, because src[3] is not the end of the text. A null source stores
// an empty text and succeeds.
template <typename C>
static bool CopyImpl(C* dst, size_t capacity, const C* src) {
  if (!dst || capacity == 0) return false;
  size_t i = 0;
  if (src) {
    for (; i + 1 < capacity && src[i]; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
  return !src || src[i] == 0;
}

bool StrCopy(char16_t* dst, size_t capacity, const char16_t* src) { return CopyImpl(dst, capacity, src); }
bool StrCopy(char* dst, size_t capacity, const char* src) { return CopyImpl(dst, capacity, src); }

bool StrAppend(char16_t* dst, size_t capacity, const char16_t* src) {
  if (!dst || capacity == 0) return false;
  size_t len = StrLenBounded(dst, capacity);
  // Without a terminator inside the capacity there is no place to append, so dst is left as it is.
  if (len >= capacity) return false;
  // The space left includes the old terminator, which the copy overwrites. A cut append leaves the
  // part that fitted, terminated, and returns false.
  return CopyImpl(dst + len, capacity - len, src);
}

void LowerAscii(char16_t* s) {
  if (!s) return;
  for (; *s; ++s) *s = ToLowerAscii(*s);
}

// Null compares as an empty text. The order is that of the first differing units after lowering,
// and a text that ends first sorts first because its zero is the smaller value.
template <typename C>
static int CompareNoCaseImpl(const C* a, const C* b) {
  static const C kEmpty[1] = {0};
  if (!a) a = kEmpty;
  if (!b) b = kEmpty;
  for (;; ++a, ++b) {
    // Going through the unsigned type makes a char of 0x80 or above sort after ASCII even where
    // plain char is signed.
    auto ca = static_cast<uint32_t>(static_cast<std::make_unsigned_t<C>>(ToLowerAscii(*a)));
    auto cb = static_cast<uint32_t>(static_cast<std::make_unsigned_t<C>>(ToLowerAscii(*b)));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int StrCompareNoCase(const char16_t* a, const char16_t* b) { return CompareNoCaseImpl(a, b); }
int StrCompareNoCase(const char* a, const char* b) { return CompareNoCaseImpl(a, b); }
bool StrEqualNoCase(const char16_t* a, const char16_t* b) { return CompareNoCaseImpl(a, b) == 0; }

// Neither field needs a terminator: a two-byte field holding "AB" equals "ab" in a longer one. A
// null pointer gets length 0 and so equals an empty field.
bool FieldEqualNoCase(const char* a, size_t aField, const char* b, size_t bField) {
  // One pass: a text ends at its NUL or its field's end, whichever comes first.
  if (!a) aField = 0;
  if (!b) bField = 0;
  for (size_t i = 0;; ++i) {
    const char ca = i < aField ? a[i] : '\0';
    const char cb = i < bField ? b[i] : '\0';
    if (ToLowerAscii(ca) != ToLowerAscii(cb)) return false;
    if (ca == '\0') return true;
  }
}

// --- UTF-8 <-> UTF-16 -------------------------------------------------------------------------

// Decodes one UTF-8 sequence; returns the code point or 0xFFFFFFFF for an invalid sequence
// (consuming one byte), advancing i.
static uint32_t DecodeUtf8(const unsigned char* s, size_t n, size_t& i) {
  unsigned char c = s[i];
  if (c < 0x80) { ++i; return c; }
  int extra;
  uint32_t cp, min;
  // The lead byte gives the number of continuation bytes and the first payload bits; min is the
  // smallest code point that needs this length.
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
  else { ++i; return 0xFFFFFFFFu; }
  for (int k = 1; k <= extra; ++k) {
    // Only the lead byte is consumed, so decoding resumes at the very next byte. E2 82 41 reports
    // E2 and then 82 as invalid, and still yields the 'A'.
    if (i + k >= n || (s[i + k] & 0xC0) != 0x80) { ++i; return 0xFFFFFFFFu; }
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  // Rejects overlong forms, values past the Unicode range and encoded surrogates. C0 80 decodes to
  // 0, which is below its min of 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFFFFFFu; }
  i += extra + 1;
  return cp;
}

static void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    // The 20 bits left are split in two halves: U+1F600 becomes 0xF600, giving 0xD800 + 0x3D and
    // 0xDC00 + 0x200, the pair D83D DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Strict stops at the first invalid sequence, with the text before it already in out. Otherwise
// each invalid byte becomes U+FFFD and the conversion goes on, but the result is still false.
static bool Utf8ToUtf16Impl(std::string_view in, std::u16string& out, bool strict) {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  size_t i = 0;
  bool ok = true;
  while (i < in.size()) {
    uint32_t cp = DecodeUtf8(s, in.size(), i);
    if (cp == 0xFFFFFFFFu) {
      ok = false;
      if (strict) return false;
      cp = 0xFFFD;
    }
    AppendUtf16(out, cp);
  }
  return ok;
}

static bool Utf16ToUtf8Impl(std::u16string_view in, std::string& out, bool strict) {
  bool ok = true;
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    // A high surrogate counts only with a low one right behind it; the bounds check comes before
    // the look ahead, so one at the end of the input is handled as lone.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      // Undoes the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // extra step of i skips the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      ok = false;
      if (strict) return false;
      cp = 0xFFFD;  // a lone surrogate
    }
    // Six payload bits go in each continuation byte and the rest in the lead byte: U+20AC takes
    // the three-byte form E2 82 AC.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return ok;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: a sequence never yields more units than it has bytes, and an invalid
  // byte yields one.
  out.reserve(utf8.size());
  Utf8ToUtf16Impl(utf8, out, false);
  return out;
}

// Decodes into a text that is thrown away; strict mode ends at the first invalid sequence. An
// empty text is valid.
bool IsValidUtf8(std::string_view utf8) {
  std::u16string out;
  return Utf8ToUtf16Impl(utf8, out, true);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // A first estimate that fits ASCII; other text can take up to three bytes per unit and makes the
  // string grow.
  out.reserve(utf16.size());
  Utf16ToUtf8Impl(utf16, out, false);
  return out;
}

std::u16string Widen(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  // Each byte becomes the unit of the same value, with no code page involved. The unsigned type
  // matters: 0xE9 must become 0x00E9 and not 0xFFE9.
  for (unsigned char c : s) out.push_back(c);
  return out;
}

}  // namespace win

// --- code pages -----------------------------------------------------------------------------

namespace {

// The setting is read again on each call, so a changed override takes effect at once. Text that is
// not a number, or 0, falls back to 1252.
UINT AnsiCodePage() {
  std::string v = plat::SettingOr("ACP", "1252");
  unsigned long cp = std::strtoul(v.c_str(), nullptr, 10);
  return cp ? static_cast<UINT>(cp) : 1252u;
}

// Pages without a name of their own here are asked for as "CP" and the number, so 1252 becomes
// "CP1252"; whether iconv knows it shows when the converter is opened.
std::string IconvName(UINT cp) {
  switch (cp) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    default: return "CP" + std::to_string(cp);
  }
}

// The converters a thread has opened, kept open for its next conversions (opening one loads and
// sets up the code page's tables every time) and closed when the thread ends. A descriptor is
// returned in its initial shift state; it is used by one thread only.
class Converters {
 public:
  ~Converters() {
    for (const Entry& e : open_) iconv_close(e.cd);
  }
  // Returns a descriptor that this object still owns; callers must not close it. The list is
  // searched in order, which suits the few pairs a thread uses.
  iconv_t Get(const std::string& to, const std::string& from) {
    for (const Entry& e : open_)
      if (e.to == to && e.from == from) {
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return e.cd;
      }
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // A failure is not remembered, so an unknown page is tried anew on the next call.
    if (cd != kFailed) open_.push_back({to, from, cd});
    return cd;
  }
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

 private:
  struct Entry {
    std::string to, from;
    iconv_t cd;
  };
  std::vector<Entry> open_;
};

iconv_t OpenConverter(const std::string& to, const std::string& from) {
  // One set for each thread, so descriptors, which carry conversion state, need no lock.
  thread_local Converters converters;
  return converters.Get(to, from);
}

// Converts with iconv; returns false when the code page is unknown or (strict) the input holds a
// sequence the code page cannot express.
bool IconvConvert(const std::string& from, const std::string& to, const char* in, size_t inLen,
                  std::string& out, bool strict) {
  iconv_t cd = OpenConverter(to, from);
  if (cd == Converters::kFailed) return false;
  out.clear();
  // A working buffer and not a limit: when it fills up, iconv reports E2BIG and the loop goes
  // round with the buffer emptied into out.
  std::vector<char> buf(inLen * 4 + 16);
  char* src = const_cast<char*>(in);
  size_t srcLeft = inLen;
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Taken over before the error check, since iconv may have converted part of the input before
    // it stopped; src and srcLeft already point past that part.
    out.append(buf.data(), buf.size() - dstLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // What remains is an invalid or inexpressible sequence, or one cut off by the end of the
      // input.
      ok = false;
      if (strict) break;
      // Skip one input unit and emit a replacement.
      size_t unit = (from == "UTF-16LE") ? 2 : 1;
      // Less than one whole unit is left, such as an odd last byte of UTF-16, so there is nothing
      // more to skip.
      if (srcLeft < unit) break;
      src += unit;
      srcLeft -= unit;
      if (to == "UTF-16LE") out.append("\xFD\xFF", 2); else out.push_back('?');
    }
  }
  return ok || !strict;
}

}  // namespace

extern "C" {

UINT WINAPI GetACP() { return AnsiCodePage(); }

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcCount, LPWSTR dst,
                               int dstCount) {
  if (!src || srcCount == 0 || srcCount < -1 || dstCount < 0 || (dstCount > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is converted too and counted in the result: "abc" gives 4. With an
  // explicit count none is added, so the caller must not expect a terminated result.
  size_t len = srcCount == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcCount);
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  std::u16string wide;
  if (codePage == CP_UTF8) {
    if (!win::Utf8ToUtf16Impl(std::string_view(src, len), wide, strict)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    // The OEM page is taken to be the same as the ANSI page.
    UINT cp = (codePage == CP_ACP || codePage == CP_OEMCP) ? AnsiCodePage() : codePage;
    std::string bytes;
    if (!IconvConvert(IconvName(cp), "UTF-16LE", src, len, bytes, strict)) {
      SetLastError(strict ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
      return 0;
    }
    // Units are put together from the low and high byte, so the result does not depend on the byte
    // order of the machine.
    wide.resize(bytes.size() / 2);
    for (size_t i = 0; i < wide.size(); ++i)
      wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  int need = static_cast<int>(wide.size());
  // A size of 0 asks for the length alone, so dst may be null. The text has still been converted
  // in full, and errors in it are reported in this case too.
  if (dstCount == 0) return need;
  // Too small a buffer is left untouched; there is no partial result.
  if (need > dstCount) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, wide.data(), wide.size() * sizeof(char16_t));
  return need;
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcCount, LPSTR dst,
                               int dstCount, LPCSTR defaultChar, BOOL* usedDefault) {
  if (!src || srcCount == 0 || srcCount < -1 || dstCount < 0 || (dstCount > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t len = srcCount == -1 ? win::StrLen(src) + 1 : static_cast<size_t>(srcCount);
  std::string out;
  // Set before the conversion so the caller's variable has a value even if the function fails
  // later. The UTF-8 path leaves it FALSE and does not use the default character: a lone surrogate
  // becomes U+FFFD there.
  if (usedDefault) *usedDefault = FALSE;
  if (codePage == CP_UTF8) {
    win::Utf16ToUtf8Impl(std::u16string_view(src, len), out, false);
  } else {
    UINT cp = (codePage == CP_ACP || codePage == CP_OEMCP) ? AnsiCodePage() : codePage;
    std::string in(reinterpret_cast<const char*>(src), len * 2);
    // Convert unit by unit so that an unmappable character becomes the default character.
    iconv_t cd = OpenConverter(IconvName(cp), "UTF-16LE");
    if (cd == Converters::kFailed) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    char* s = in.data();
    size_t left = in.size();
    while (left > 0) {
      char buf[16];
      char* d = buf;
      size_t dl = sizeof buf;
      // One character: a surrogate pair takes two units.
      size_t unit = 2;
      // The unit is read from its two bytes, low byte first, to match the "UTF-16LE" name the
      // converter was opened with.
      uint16_t u = static_cast<unsigned char>(s[0]) | (static_cast<unsigned char>(s[1]) << 8);
      // A pair must go to iconv in one piece, and an unmappable pair then yields one default
      // character instead of two.
      if (u >= 0xD800 && u <= 0xDBFF && left >= 4) unit = 4;
      char* cs = s;
      size_t cl = unit;
      size_t r = iconv(cd, &cs, &cl, &d, &dl);
      // A positive count means iconv wrote a substitute that cannot be converted back. It is
      // treated like a failure, so the substitute in buf is dropped and the caller's default
      // character is used.
      if (r == static_cast<size_t>(-1) || r > 0) {
        out.push_back(defaultChar ? *defaultChar : '?');
        if (usedDefault) *usedDefault = TRUE;
        // A failed character must not leave state behind that would affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      } else {
        out.append(buf, sizeof buf - dl);
      }
      s += unit;
      left -= unit;
    }
  }
  int need = static_cast<int>(out.size());
  if (dstCount == 0) return need;
  if (need > dstCount) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, out.data(), out.size());
  return need;
}

}  // extern "C"

// --- formatter --------------------------------------------------------------------------------

namespace {

struct Spec {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  int width = -1, precision = -1;
};

template <typename Out>
void Pad(Out& out, const Spec& sp, size_t len, typename Out::value_type fill) {
  // The sign test comes first because an unset width is -1, which would be huge as a size_t. Text
  // longer than the width is never cut.
  if (sp.width > 0 && static_cast<size_t>(sp.width) > len) out.append(sp.width - len, fill);
}

template <typename Out, typename Src>
void EmitText(Out& out, const Spec& sp, const Src* text, size_t len) {
  if (sp.precision >= 0 && static_cast<size_t>(sp.precision) < len) len = sp.precision;
  // Built apart from out so that its length in output units is known before any padding on the
  // left is written.
  Out piece;
  for (size_t i = 0; i < len; ++i) piece.push_back(static_cast<typename Out::value_type>(text[i]));
  if (!sp.left) Pad(out, sp, piece.size(), ' ');
  out += piece;
  if (sp.left) Pad(out, sp, piece.size(), ' ');
}

// Zero padding goes between the sign or prefix and the digits: "%06d" of -42 has a head of "-" and
// gets three zeros, giving "-00042". A precision or left alignment switches it off, and spaces are
// used instead.
template <typename Out>
void EmitNumber(Out& out, const Spec& sp, const std::string& digits, const char* sign,
                const char* prefix) {
  std::string body = digits;
  std::string head = std::string(sign) + prefix;
  size_t len = head.size() + body.size();
  if (!sp.left && sp.zero && sp.precision < 0) {
    if (sp.width > 0 && static_cast<size_t>(sp.width) > len) body.insert(0, sp.width - len, '0');
    // The length is taken again so that the zeros count as part of the number and no spaces are
    // added on top.
    len = head.size() + body.size();
  }
  if (!sp.left) Pad(out, sp, len, ' ');
  for (char c : head) out.push_back(static_cast<typename Out::value_type>(c));
  for (char c : body) out.push_back(static_cast<typename Out::value_type>(c));
  if (sp.left) Pad(out, sp, len, ' ');
}

template <typename Out>
void EmitFloat(Out& out, const Spec& sp, double v, char conv) {
  int prec = sp.precision < 0 ? 6 : sp.precision;
  char buf[512];
  std::chars_format fmt = std::chars_format::fixed;
  // Setting bit 0x20 lowers the letter, so each pair such as 'e' and 'E' needs one test; conv
  // keeps the original case for the digits.
  char lower = static_cast<char>(conv | 0x20);
  if (lower == 'e') fmt = std::chars_format::scientific;
  if (lower == 'g') fmt = std::chars_format::general;
  // The general form needs at least one significant digit, so 0 is read as 1, as in printf.
  if (lower == 'g' && prec == 0) prec = 1;
  // The sign bit rather than v < 0, so that negative zero keeps its minus: -0.0 prints as
  // "-0.000000".
  bool neg = std::signbit(v);
  double mag = neg ? -v : v;
  std::string digits;
  if (std::isnan(v)) {
    digits = "nan";
  } else if (std::isinf(v)) {
    digits = "inf";
  } else {
    auto r = std::to_chars(buf, buf + sizeof buf, mag, fmt, prec);
    // The number does not fit in the buffer, as with "%.600f", so a question mark stands in for
    // it.
    if (r.ec != std::errc()) {
      digits = "?";
    } else {
      digits.assign(buf, r.ptr);
      if (lower == 'e') {
        // printf writes at least two exponent digits, as to_chars does; nothing to adjust.
      }
      if (conv >= 'A' && conv <= 'Z')
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  const char* sign = neg ? "-" : (sp.plus ? "+" : (sp.space ? " " : ""));
  Spec s2 = sp;
  // The precision has been used up by the digits. Left in place it would make EmitNumber ignore
  // the zero flag: "%08.2f" of -3.14159 must give "-0003.14".
  s2.precision = -1;
  EmitNumber(out, s2, digits, sign, "");
}

// Reads each specification in a fixed order: flags, width, precision, length, conversion. Each
// conversion, and each '*', takes one argument from ap, so the argument types must match the
// format exactly. The text goes to out; the return value of 0 carries no information.
template <typename Out, typename FmtChar>
int FormatCore(Out& out, const FmtChar* f, va_list ap, bool wideDefault) {
  if (!f) return 0;
  while (*f) {
    if (*f != '%') {
      out.push_back(static_cast<typename Out::value_type>(*f++));
      continue;
    }
    ++f;
    if (*f == '%') {
      out.push_back('%');
      ++f;
      continue;
    }
    Spec sp;
    // Flags may come in any order and be repeated; the first other character ends them. A zero
    // counts as a flag only here, so in "%010d" the first is the flag and the width is 10.
    for (;; ++f) {
      if (*f == '-') sp.left = true;
      else if (*f == '+') sp.plus = true;
      else if (*f == ' ') sp.space = true;
      else if (*f == '0') sp.zero = true;
      else if (*f == '#') sp.alt = true;
      else break;
    }
    if (*f == '*') {
      sp.width = va_arg(ap, int);
      // A negative width argument means left alignment: "%*d" with -5 acts like "%-5d".
      if (sp.width < 0) { sp.left = true; sp.width = -sp.width; }
      ++f;
    } else {
      while (*f >= '0' && *f <= '9') sp.width = (sp.width < 0 ? 0 : sp.width) * 10 + (*f++ - '0');
    }
    if (*f == '.') {
      ++f;
      // A point without digits means precision 0. A negative precision argument stays negative,
      // which the later steps treat as not given.
      sp.precision = 0;
      if (*f == '*') {
        sp.precision = va_arg(ap, int);
        ++f;
      } else {
        while (*f >= '0' && *f <= '9') sp.precision = sp.precision * 10 + (*f++ - '0');
      }
    }
    enum { kDefault, kShort, kLong, kLongLong, kWide } len = kDefault;
    // The length decides how many bits va_arg reads and how wide a text argument is. For 'I' the
    // digits are compared one after another, so a format that ends early is not read past its
    // terminator.
    if (*f == 'h') { len = kShort; ++f; if (*f == 'h') ++f; }
    else if (*f == 'l') { len = kLong; ++f; if (*f == 'l') { len = kLongLong; ++f; } }
    else if (*f == 'w') { len = kWide; ++f; }
    else if (*f == 'I' && f[1] == '6' && f[2] == '4') { len = kLongLong; f += 3; }
    else if (*f == 'I' && f[1] == '3' && f[2] == '2') { len = kDefault; f += 3; }
    else if (*f == 'z' || *f == 't' || *f == 'j') { len = (*f == 'j') ? kLongLong : kDefault; ++f; }
    FmtChar conv = *f;
    // The format ended inside a specification: nothing is written for it, and the text before it
    // is kept.
    if (!conv) break;
    ++f;
    switch (conv) {
      case 's': case 'S': {
        // As on Windows, 's' has the character width of the format and 'S' the other one; an 'h',
        // or an 'l' or 'w', then overrides either. So "%s" takes UTF-16 in the wide functions and
        // "%hs" takes char in both.
        bool wide = (conv == 's') ? wideDefault : !wideDefault;
        if (len == kShort) wide = false;
        if (len == kLong || len == kWide) wide = true;
        if (wide) {
          const char16_t* s = va_arg(ap, const char16_t*);
          if (!s) s = u"(null)";
          // Narrow output receives the text as UTF-8, whatever the ANSI code page is.
          if constexpr (sizeof(typename Out::value_type) == 1) {
            std::string narrow = win::Utf16ToUtf8(std::u16string_view(s, win::StrLen(s)));
            EmitText(out, sp, narrow.data(), narrow.size());
          } else {
            EmitText(out, sp, s, win::StrLen(s));
          }
        } else {
          const char* s = va_arg(ap, const char*);
          if (!s) s = "(null)";
          EmitText(out, sp, s, std::strlen(s));
        }
        break;
      }
      case 'c': case 'C': {
        int c = va_arg(ap, int);
        char16_t ch = static_cast<char16_t>(len == kShort ? static_cast<unsigned char>(c) : c);
        if constexpr (sizeof(typename Out::value_type) == 1) {
          std::string narrow = win::Utf16ToUtf8(std::u16string_view(&ch, 1));
          EmitText(out, sp, narrow.data(), narrow.size());
        } else {
          EmitText(out, sp, &ch, 1);
        }
        break;
      }
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
        bool isSigned = (conv == 'd' || conv == 'i');
        uint64_t mag;
        bool neg = false;
        if (len == kLongLong) {
          if (isSigned) {
            int64_t v = va_arg(ap, long long);
            neg = v < 0;
            // Negated as unsigned, since the smallest 64-bit value has no positive counterpart as
            // a signed one; it becomes 9223372036854775808 here.
            mag = neg ? static_cast<uint64_t>(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          } else {
            mag = va_arg(ap, unsigned long long);
          }
        } else {
          // int, long and the default are all 32-bit here, as on Windows.
          if (isSigned) {
            int32_t v = va_arg(ap, int32_t);
            // Short arguments arrive widened to int, so they are cut back first: "%hd" of 70000
            // prints 4464.
            if (len == kShort) v = static_cast<int16_t>(v);
            neg = v < 0;
            mag = neg ? static_cast<uint64_t>(-(static_cast<int64_t>(v))) : static_cast<uint64_t>(v);
          } else {
            uint32_t v = va_arg(ap, uint32_t);
            if (len == kShort) v = static_cast<uint16_t>(v);
            mag = v;
          }
        }
        int base = (conv == 'x' || conv == 'X') ? 16 : (conv == 'o' ? 8 : 10);
        char buf[32];
        // The buffer has ample room: the longest case, a 64-bit number in octal, takes 22 digits.
        auto r = std::to_chars(buf, buf + sizeof buf, mag, base);
        std::string digits(buf, r.ptr);
        if (conv == 'X')
          for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // For integers the precision is the least number of digits: "%.5d" of 42 gives "00042",
        // and "%.0d" of 0 gives no digits at all.
        if (sp.precision >= 0) {
          if (sp.precision == 0 && mag == 0) digits.clear();
          if (digits.size() < static_cast<size_t>(sp.precision))
            digits.insert(0, sp.precision - digits.size(), '0');
        }
        const char* sign = neg ? "-" : (isSigned && sp.plus ? "+" : (isSigned && sp.space ? " " : ""));
        const char* prefix = "";
        // Zero gets no prefix, so "%#x" of 0 is "0" while 255 gives "0xff".
        if (sp.alt && mag != 0) prefix = conv == 'x' ? "0x" : conv == 'X' ? "0X" : conv == 'o' ? "0" : "";
        EmitNumber(out, sp, digits, sign, prefix);
        break;
      }
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        EmitFloat(out, sp, va_arg(ap, double), static_cast<char>(conv));
        break;
      case 'p': {
        void* p = va_arg(ap, void*);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)));
        EmitText(out, sp, buf, std::strlen(buf));
        break;
      }
      default:
        // An unknown conversion is written as it stands.
        out.push_back('%');
        out.push_back(static_cast<typename Out::value_type>(conv));
        break;
    }
  }
  return 0;
}

// Writes what fits and terminates it. A cut text returns -1 and not the length needed: with
// capacity 4, "abcd" leaves "abc" and returns -1, while "abc" returns 3.
template <typename C, typename Out>
int CopyOut(C* dst, size_t capacity, const Out& out) {
  // Tested before capacity - 1 is worked out, which would wrap round for 0.
  if (!dst || capacity == 0) return -1;
  size_t n = out.size() < capacity - 1 ? out.size() : capacity - 1;
  for (size_t i = 0; i < n; ++i) dst[i] = out[i];
  dst[n] = 0;
  return n == out.size() ? static_cast<int>(n) : -1;
}

}  // namespace

namespace win {

// The text is formatted in full before it is cut to fit. The argument list is used up by the call,
// so a caller that needs it again must copy it first.
int FormatVW(char16_t* dst, size_t capacity, const char16_t* format, va_list args) {
  std::u16string out;
  FormatCore(out, format, args, true);
  return CopyOut(dst, capacity, out);
}

int FormatW(char16_t* dst, size_t capacity, const char16_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = FormatVW(dst, capacity, format, ap);
  va_end(ap);
  return r;
}

// For results of unknown length: the string grows as needed, so nothing is cut.
std::u16string FormatStringV(const char16_t* format, va_list args) {
  std::u16string out;
  FormatCore(out, format, args, true);
  return out;
}

std::u16string FormatString(const char16_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::u16string out = FormatStringV(format, ap);
  va_end(ap);
  return out;
}

// The narrow counterpart: passing false makes "%s" take char text and "%S" UTF-16.
int FormatVA(char* dst, size_t capacity, const char* format, va_list args) {
  std::string out;
  FormatCore(out, format, args, false);
  return CopyOut(dst, capacity, out);
}

int FormatA(char* dst, size_t capacity, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = FormatVA(dst, capacity, format, ap);
  va_end(ap);
  return r;
}

}  // namespace win
