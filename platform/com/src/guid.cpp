// New identifiers (random, version 4) and the braced text form of identifiers.
#include <win/com.h>

#include <random>

namespace {
constexpr int kGuidChars = 38;  // "{8-4-4-4-12}" without the terminator

char16_t HexDigit(unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + v - 10); }

// Writes the highest digit first and pads with zeros: 0x1A with 4 digits gives 001A. `out` is a
// reference, so the caller's pointer moves on past the digits.
void WriteHex(char16_t*& out, uint32_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) *out++ = HexDigit((value >> (4 * i)) & 0xF);
}

// Needs room for 39 characters, the terminator included; both callers see to that.
void FormatGuid(REFGUID g, char16_t* out) {
  *out++ = u'{';
  WriteHex(out, g.Data1, 8);
  *out++ = u'-';
  WriteHex(out, g.Data2, 4);
  *out++ = u'-';
  WriteHex(out, g.Data3, 4);
  *out++ = u'-';
  for (int i = 0; i < 8; ++i) {
    // The fourth group holds the first two bytes of Data4, the fifth the other six.
    if (i == 2) *out++ = u'-';
    WriteHex(out, g.Data4[i], 2);
  }
  *out++ = u'}';
  *out = 0;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Stops at the first character that is no hex digit. The terminator is one, so short text is not
// read past its end. On failure neither `in` nor `value` changes.
bool ReadHex(const char16_t*& in, int digits, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexValue(in[i]);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  in += digits;
  *value = v;
  return true;
}

bool Expect(const char16_t*& in, char16_t c) {
  if (*in != c) return false;
  ++in;
  return true;
}

HRESULT StringFromId(REFGUID g, LPOLESTR* text) {
  // On success the caller owns the text and frees it with CoTaskMemFree.
  if (!text) return E_INVALIDARG;
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidChars + 1) * sizeof(OLECHAR)));
  if (!*text) return E_OUTOFMEMORY;
  FormatGuid(g, *text);
  return S_OK;
}
}  // namespace

extern "C" {
HRESULT WINAPI CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  // Each thread has its own engine, seeded once on first use, so no lock is needed.
  static thread_local std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  uint64_t a = engine(), b = engine();
  guid->Data1 = static_cast<DWORD>(a >> 32);
  guid->Data2 = static_cast<WORD>(a >> 16);
  guid->Data3 = static_cast<WORD>((a & 0x0FFF) | 0x4000);  // version 4
  // Replaces the top four bits with 4: low bits 0x7ABC become 0x4ABC.
  for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<BYTE>(b >> (8 * (7 - i)));
  // Forces the top two bits to binary 10, so 0xFF becomes 0xBF.
  guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  return S_OK;
}

HRESULT WINAPI StringFromCLSID(REFCLSID clsid, LPOLESTR* text) { return StringFromId(clsid, text); }
HRESULT WINAPI StringFromIID(REFIID iid, LPOLESTR* text) { return StringFromId(iid, text); }

int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  // Returns 0 and writes nothing when the buffer is too small; otherwise the result counts the
  // terminator.
  if (!text || capacity < kGuidChars + 1) return 0;
  FormatGuid(guid, text);
  return kGuidChars + 1;
}

HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  if (!text) return CO_E_CLASSSTRING;
  const char16_t* in = text;
  uint32_t d1, d2, d3, d4a, d4b;
  // Parsing fills a local value, so the caller's identifier stays untouched when the text is
  // malformed.
  GUID g{};
  if (!Expect(in, u'{') || !ReadHex(in, 8, &d1) || !Expect(in, u'-') || !ReadHex(in, 4, &d2) ||
      !Expect(in, u'-') || !ReadHex(in, 4, &d3) || !Expect(in, u'-') || !ReadHex(in, 4, &d4a) ||
      !Expect(in, u'-'))
    return CO_E_CLASSSTRING;
  g.Data1 = d1;
  g.Data2 = static_cast<WORD>(d2);
  g.Data3 = static_cast<WORD>(d3);
  // The four-digit group is two bytes, high one first: C000 gives 0xC0, then 0x00.
  g.Data4[0] = static_cast<BYTE>(d4a >> 8);
  g.Data4[1] = static_cast<BYTE>(d4a);
  for (int i = 2; i < 8; ++i) {
    if (!ReadHex(in, 2, &d4b)) return CO_E_CLASSSTRING;
    g.Data4[i] = static_cast<BYTE>(d4b);
  }
  // Text after the closing brace is refused too.
  if (!Expect(in, u'}') || *in != 0) return CO_E_CLASSSTRING;
  *clsid = g;
  return S_OK;
}
}
