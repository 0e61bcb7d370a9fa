// RFC 4648 Base64 (plat/base64.h) and the Win32 calls on it.
#include <plat/base64.h>

#include <win/error.h>

#include <cstring>

namespace plat::crypt {
namespace {

// Converts between bytes and Base64 text, and wraps both directions in calls with Win32 error
// reporting. The codec works on groups of three bytes and four characters held in one 24-bit
// value. Each wrapper checks its arguments, runs the codec into a temporary string and only then
// looks at the caller's buffer, so a size query does the full conversion too.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLine = 64;

// Returns -1 for everything else, including '=', CR and LF, which the decoder handles before it
// asks.
int ValueOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(std::string_view data, bool lineBreaks) {
  std::string text;
  const size_t chars = 4 * ((data.size() + 2) / 3);
  // Exact room, both divisions rounding up: 100 bytes give 136 characters on 3 lines, so 136 + 6 =
  // 142.
  text.reserve(chars + (lineBreaks ? 2 * ((chars + kLine - 1) / kLine) : 0));
  size_t column = 0;
  auto put = [&](char c) {
    text.push_back(c);
    if (lineBreaks && ++column == kLine) {
      text += "\r\n";
      column = 0;
    }
  };
  for (size_t i = 0; i < data.size(); i += 3) {
    const size_t n = data.size() - i < 3 ? data.size() - i : 3;
    // Without the cast to an unsigned byte, a negative char would spread its sign over the whole
    // group.
    uint32_t v = static_cast<uint8_t>(data[i]) << 16;
    if (n > 1) v |= static_cast<uint8_t>(data[i + 1]) << 8;
    if (n > 2) v |= static_cast<uint8_t>(data[i + 2]);
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    // A single byte fills two places: "M" (0x4D) becomes 0x4D0000 and so "TQ==".
    put(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
    put(n > 2 ? kAlphabet[v & 63] : '=');
  }
  // A full last line already got its CR LF in put, which reset column to 0; only a partial line is
  // ended here.
  if (lineBreaks && column != 0) text += "\r\n";
  return text;
}

bool Base64Decode(std::string_view text, std::string* data) {
  // Decoding into a local leaves *data untouched when the text is refused.
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int have = 0;    // sextets in the group
  int padding = 0;  // '=' seen
  for (unsigned char c : text) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') {
      // Padding fills the third and fourth places of the last group only.
      if (have < 2) return false;
      ++padding;
      ++have;
      // The zero bits keep the real bytes in their places, so a padded group splits like a full
      // one.
      group <<= 6;
    } else {
      const int v = ValueOf(c);
      if (v < 0 || padding > 0) return false;
      group = (group << 6) | static_cast<uint32_t>(v);
      ++have;
    }
    if (have == 4) {
      // "TQ==" arrives as 0x4D0000 and yields one byte. "TR==" arrives as 0x4D1000 and is refused
      // below for its leftover bits.
      out.push_back(static_cast<char>(group >> 16));
      if (padding < 2) out.push_back(static_cast<char>(group >> 8));
      if (padding < 1) out.push_back(static_cast<char>(group));
      // The bits after the last byte are zero in a canonical text.
      if ((padding == 1 && (group & 0xFF)) || (padding == 2 && (group & 0xFFFF))) return false;
      if (padding > 0) padding = 3;  // nothing may follow a padded group
      group = 0;
      have = 0;
    }
  }
  // An incomplete group such as "TQ" without padding ends here; an empty text passes and gives no
  // bytes.
  if (have != 0) return false;
  *data = std::move(out);
  return true;
}

BOOL BinaryToString(const BYTE* binary, DWORD binaryBytes, DWORD flags, LPSTR text, DWORD* textChars) {
  // CRYPT_STRING_NOCRLF is only a modifier: masked out, it must leave CRYPT_STRING_BASE64, so on
  // its own it is refused. A null binary is accepted with a length of 0.
  if (!textChars || (!binary && binaryBytes) || (flags & ~CRYPT_STRING_NOCRLF) != CRYPT_STRING_BASE64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string s = Base64Encode(std::string_view(reinterpret_cast<const char*>(binary), binaryBytes),
                                     !(flags & CRYPT_STRING_NOCRLF));
  const DWORD needed = static_cast<DWORD>(s.size() + 1);
  // In a size query *textChars is written without being read, so it needs no value beforehand.
  if (!text) {
    *textChars = needed;
    return TRUE;
  }
  if (*textChars < needed) {
    *textChars = needed;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  // needed includes the NUL that c_str supplies; the count reported afterwards leaves it out.
  std::memcpy(text, s.c_str(), needed);
  *textChars = needed - 1;
  return TRUE;
}

BOOL StringToBinary(LPCSTR text, DWORD textChars, DWORD flags, BYTE* binary, DWORD* binaryBytes, DWORD* skip,
                    DWORD* usedFlags) {
  if (!text || !binaryBytes || flags != CRYPT_STRING_BASE64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string_view view(text, textChars ? textChars : std::strlen(text));
  std::string data;
  if (!Base64Decode(view, &data)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const DWORD needed = static_cast<DWORD>(data.size());
  // Without a buffer this check is skipped and the call runs on to report the size and succeed.
  if (binary && *binaryBytes < needed) {
    *binaryBytes = needed;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  if (binary && needed) std::memcpy(binary, data.data(), needed);
  *binaryBytes = needed;
  if (skip) *skip = 0;
  if (usedFlags) *usedFlags = CRYPT_STRING_BASE64;
  return TRUE;
}

}  // namespace plat::crypt
