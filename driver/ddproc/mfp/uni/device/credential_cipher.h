// Encipherment of user secrets by the model's cipher settings: credentials (passwords, PINs),
// the text fields of the job-control records and the enciphered device-information values.
// Every operation takes the queue's printer handle, since AES key material may come from the
// queue's printer data.
//
// Result convention: the length of the result in bytes; 0 or less is failure (the caller then
// treats the secret as not enciphered, or the value as unreadable). When the result r satisfies
// 1 <= r < capacity, a 0 byte is written at r, so a text result is NUL-terminated.
//
// Key material: DES takes the DES table record of the key id and sub id. AES takes the AES
// table record for a non-zero key id, and for key id 0 the derived key text of the queue, or the
// deployment's default key text when there is none. Where the key tables are needed and no key
// settings are loaded, the operation fails.
#pragma once

#include <win/types.h>

#include <cstdint>

int EncryptCredential(HANDLE printer, char* text, uint32_t capacity);
int DecryptCredential(HANDLE printer, char* data, uint32_t length, uint32_t capacity);
// DecryptCredential with the caller's mode, key id and sub id (whether a derived key text is
// used still follows the configured key id).
int Cry_DecryptCredentialWith(HANDLE printer, char* data, uint32_t length, uint32_t capacity,
                              uint32_t mode, int32_t keyId, int32_t subId);
// EncryptCredential with the caller's settings; in AES mode no derived key text is used (key id
// 0 means the default key text).
int Cry_EncryptWithSettings(HANDLE printer, char* text, uint32_t capacity, uint32_t mode,
                            int32_t keyId, int32_t subId);

// Job-control record fields: AES unless the mode is 0; in DES mode with table record (1, 0).
int Cry_EncryptRecordField(HANDLE printer, char* text, uint32_t capacity);
int Cry_DecryptRecordField(HANDLE printer, char* data, uint32_t length, uint32_t capacity);

// Device-information values (binary): mode 0 keeps them plain and returns the capacity (the
// caller stores the data and the zero bytes after it); modes 1 and 2 encipher them as record
// fields are. The decipher is the inverse; in mode 0 it returns the length unchanged.
int Cry_EncryptDeviceValue(HANDLE printer, uint8_t* data, uint32_t capacity, uint32_t length);
int Cry_DecryptDeviceValue(HANDLE printer, uint8_t* data, uint32_t length, uint32_t capacity);
