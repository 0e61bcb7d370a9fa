// Enciphered text slots of the job-control records.
#include "auth/record_slot.h"

#include "aes_cipher.h"
#include "cipher_settings.h"
#include "credential_cipher.h"
#include "secret_wipe.h"

#include <win/text.h>

#include <algorithm>
#include <cstring>

namespace slot {

namespace {
// The largest slot of the records.
constexpr DWORD kLargestSlot = 401;

bool PlainMode() { return Cry_GetCipherSettings().mode == kCipherNone; }
}  // namespace

WORD Length(const BYTE* at) {
  WORD v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

size_t MaxChars(DWORD capacity) {
  if (capacity == 0) return 0;
  // The cipher pads a text and its terminator to whole blocks: a text of n characters takes
  // ((n / 16) + 1) * 16 bytes.
  if (!PlainMode()) return capacity < kAesBlock ? 0 : (capacity / kAesBlock) * kAesBlock - 1;
  return capacity - 1;
}

bool Write(HANDLE printer, const char* text, size_t width, BYTE* slotBytes, DWORD capacity, BYTE* lengthAt) {
  if (capacity == 0 || capacity > kLargestSlot) return false;
  const size_t n = std::min(text ? win::StrLenBounded(text, width) : 0, MaxChars(capacity));
  std::memset(slotBytes, 0, capacity);
  if (n) std::memcpy(slotBytes, text, n);
  const int r = Cry_EncryptRecordField(printer, reinterpret_cast<char*>(slotBytes), capacity);
  WORD length = 0;
  if (r > 0) {
    length = static_cast<WORD>(r);
  } else if (!(PlainMode() && n == 0)) {
    return false;
  }
  std::memcpy(lengthAt, &length, sizeof length);
  return true;
}

bool Read(HANDLE printer, const BYTE* slotBytes, DWORD capacity, const BYTE* lengthAt, char* out, size_t width,
          size_t readChars) {
  if (capacity == 0 || capacity > kLargestSlot || readChars >= width) return false;
  std::memset(out, 0, width);
  const WORD length = Length(lengthAt);
  if (length > capacity) return false;
  device::SecretArray<kLargestSlot> copy;
  std::memcpy(copy.data(), slotBytes, capacity);
  char* text = reinterpret_cast<char*>(copy.data());
  size_t n = 0;
  if (length == 0) {
    // A text that did not fit was once stored plain with length 0 (and the plain mode stores the
    // empty text so): it reads as it stands, when it ends inside its slot.
    n = win::StrLenBounded(text, capacity);
    if (n == capacity) return false;
  } else {
    const int r = Cry_DecryptRecordField(printer, text, length, capacity);
    // A cipher text may hold the empty text; a plain one holds exactly the length stored.
    if (r < 0 || static_cast<DWORD>(r) > capacity || (PlainMode() && r != length)) return false;
    n = win::StrLenBounded(text, static_cast<size_t>(r));
  }
  n = std::min(n, readChars);
  std::memcpy(out, text, n);
  if (n < width) out[n] = 0;
  return true;
}

int FormatUnsigned(char* out, size_t capacity, uint32_t value) {
  return win::FormatA(out, capacity, "%lu", static_cast<unsigned long>(value));
}

int FormatSigned(char* out, size_t capacity, int32_t value) {
  return win::FormatA(out, capacity, "%ld", static_cast<long>(value));
}

int64_t ParseDecimal(const char* text) {
  if (!text) return 0;
  size_t i = 0;
  while (text[i] == ' ' || text[i] == '\t') ++i;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int64_t v = 0;
  for (; text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v < (int64_t(1) << 40)) v = v * 10 + (text[i] - '0');  // long runs of digits saturate
  }
  return negative ? -v : v;
}

}  // namespace slot
