// The AES-256 credential cipher: CBC with a key and initialisation vector derived by SHA-256
// from 20 bytes of key material, and a padding of its own. The material is either a key text
// (the default key text of the deployment, or a text derived from the queue's printer data) or
// a record of the deployment's AES key table put into the deployment's byte order.
//
// Padding: n bytes are appended, n = 16 - (length mod 16) (1 to 16), each holding n - 1; so a
// padding byte is 0 to 15 and all padding bytes of a message are equal. Deciphering checks
// exactly that and refuses anything else.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kAesBlock = 16;

// The 20 material bytes of the AES key-table record chosen by key id and sub id (the fallback
// record when none matches), as stored; false when no key tables are loaded.
bool Aes_FindKey(uint32_t keyId, uint32_t subId, uint8_t material[20]);

// key = SHA-256(material[0..9]); iv = first 16 bytes of SHA-256(material[10..19]).
void Aes_DeriveKeyAndIv(const uint8_t material[20], uint8_t key[32], uint8_t iv[16]);

// Enciphers in place. Key id non-zero: the table record; key id 0: the key text (its first 20
// bytes; a shorter text is taken up to its end, the rest of the material zero). Unless noPad is
// set the padding is appended, which `capacity` must hold; with noPad the length must be a
// multiple of 16. *outLength receives the enciphered length. False, nothing changed, when an
// argument is missing, the room is short, or the material is not available.
bool Aes_Encipher(uint8_t* data, uint32_t length, uint32_t capacity, int noPad,
                  const char* keyText, uint32_t* outLength, uint32_t keyId, uint32_t subId);

// Deciphers `length` bytes in place and removes the padding: *outLength is the length without
// it, and the padding bytes are zeroed. Refused (false, nothing changed, *outLength 0) when the
// length is not a positive multiple of 16 or the material is not available; when the padding is
// not valid the deciphered bytes are wiped and the result is false.
bool Aes_Decipher(uint8_t* data, uint32_t length, const char* keyText, uint32_t* outLength,
                  uint32_t keyId, uint32_t subId);

// The text and byte forms: a null key text stands for the deployment's default key text. They
// need a capacity of ((length + 16) / 16) * 16 and return the enciphered length, or 0 (data
// unchanged) when it is short or the material is not available. The text's length is measured
// within the capacity.
int Aes_EncipherText(const char* keyText, char* text, uint32_t capacity, uint32_t keyId,
                     uint32_t subId);
int Aes_EncipherBytes(const char* keyText, uint8_t* data, uint32_t capacity, uint32_t length,
                      uint32_t keyId, uint32_t subId);

// Deciphers `length` bytes in a buffer of `capacity` bytes: the deciphered length, with a 0 byte
// written after it when it is below the capacity; 0 for a length of 0; -1 when refused (a length
// that is not a multiple of 16 or exceeds the capacity, no material, or invalid padding).
int Aes_DecipherText(uint8_t* data, uint32_t length, uint32_t capacity, const char* keyText,
                     uint32_t keyId, uint32_t subId);
