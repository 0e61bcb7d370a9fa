// The DES credential cipher: DES in ECB mode with a key chosen from the deployment's DES key
// table by key id and sub id, its bytes put into the deployment's key order, and the text form
// in which a credential is padded with '+' to 64 characters and enciphered to exactly 72 bytes
// (nine blocks, the last one padding). Without loaded key tables every operation fails and
// leaves the buffer as it was.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kDesTextChars = 64;   // a credential is padded or cut to this
constexpr uint32_t kDesTextBytes = 72;   // its enciphered form

// The 8 key bytes of the record chosen by key id and sub id (the fallback record when none
// matches), as stored in the table; false when no key tables are loaded.
bool Des_FindKey(uint32_t keyId, uint32_t subId, uint8_t key[8]);

// Enciphers every whole block in place. With pad 1 the tail is padded as in PKCS #5 (n bytes of
// value n, a whole block when the length is a multiple of 8), which needs `capacity` to hold
// them, and *outLength receives the padded length; otherwise a short tail stays plain and
// *outLength receives the length. False (nothing changed) without keys or room.
bool Des_Encipher(uint8_t* data, uint32_t length, uint32_t capacity, int pad,
                  uint32_t* outLength, uint32_t keyId, uint32_t subId);

// Deciphers the whole blocks of the data in place (a tail shorter than a block, or data shorter
// than one block, is left untouched). With pad 1 and a last byte n of 1 to 8, a 0 byte is
// written n bytes before the end of the whole blocks. False without keys.
bool Des_Decipher(uint8_t* data, uint32_t length, int pad, uint32_t keyId, uint32_t subId);

// Enciphers a NUL-terminated credential in a buffer of `capacity` bytes into its 72-byte form:
// 72, or 0 when the capacity is below 72 or no keys are loaded (the text is then unchanged).
// Characters beyond the 64th are lost; when the capacity exceeds 72, byte 72 becomes 0.
int Des_EncipherText(char* text, uint32_t capacity, uint32_t keyId, uint32_t subId);

// Deciphers `length` bytes in a buffer of `capacity` bytes back into the credential text: the
// text ends at the padding or at its first '+', and everything from there to the capacity is
// zeroed. Returns the text's length, 0 for a length of 0 or when no terminator lies within the
// capacity, and -1 (buffer unchanged) when the length exceeds the capacity or no keys are loaded.
int Des_DecipherText(char* data, uint32_t length, uint32_t capacity, uint32_t keyId,
                     uint32_t subId);
