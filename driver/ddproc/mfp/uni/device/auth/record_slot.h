// Text slots of the stored job-control records: a text enciphered in place by
// Cry_EncryptRecordField with the slot's capacity, and the u16 length the cipher returned beside
// it. In a cipher mode a text too long for its slot is cut to what the cipher fits (never stored
// plain); in the plain mode it is cut to capacity - 1. A stored slot is outside input: a length
// above the capacity, a cipher text that does not decipher, or a plain text without a terminator
// inside the slot is refused.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>

namespace slot {

// The longest text the slot holds in the current cipher mode.
size_t MaxChars(DWORD capacity);
// Enciphers the text (measured within `width` bytes) into the zeroed slot; the length goes to
// `lengthAt` (little-endian u16). False when the cipher fails; the slot may then hold plaintext
// and the caller wipes its buffer.
bool Write(HANDLE printer, const char* text, size_t width, BYTE* slotBytes, DWORD capacity, BYTE* lengthAt);
// Deciphers a copy of the slot; `out` (of `width` bytes, zeroed first) receives at most
// `readChars` characters and a terminator. A stored length of 0 is a plain text. False when the
// slot is refused.
bool Read(HANDLE printer, const BYTE* slotBytes, DWORD capacity, const BYTE* lengthAt, char* out, size_t width,
          size_t readChars);
// The u16 length stored at `at`.
WORD Length(const BYTE* at);

// Decimal texts of the numbers kept in slots, and their reading back (a leading sign and the
// digits up to the first other character; none gives 0).
int FormatUnsigned(char* out, size_t capacity, uint32_t value);
int FormatSigned(char* out, size_t capacity, int32_t value);
int64_t ParseDecimal(const char* text);

}  // namespace slot
