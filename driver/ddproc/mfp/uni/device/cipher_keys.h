// The deployment's cipher keys: the DES key table, the AES key-material table, the order in
// which the bytes of a table record enter the cipher, and the default key text. They are
// configuration that the driver and the device side must hold alike, so they are never part of
// the code: VLDRPROC reads them from a key settings file (format in docs/cipher-keys.md), by
// default VLDRPROC.KEYS beside the library, overridable by the setting CIPHER_KEYS, once per
// attach, when a cipher first needs them. Without a valid file the tables are absent, and every
// cipher operation that needs them fails; there is no built-in key.
//
// Nothing here ever reports a key byte: parse errors carry a line number and a reason only.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>

namespace device {

constexpr size_t kDesKeyBytes = 8;
constexpr size_t kAesMaterialBytes = 20;
constexpr size_t kDefaultKeyTextLength = 20;
constexpr size_t kMaxKeyRecords = 255;        // per table, besides the end record
constexpr size_t kMaxKeyFileBytes = 64 * 1024;
constexpr uint32_t kEndRecordId = 0xFFFFFFFFu;

// One record of a key table; the table ends with a record whose ids are both kEndRecordId and
// whose bytes are the fallback key.
struct DesKeyRecord {
  uint32_t keyId;
  uint32_t subId;
  uint8_t key[kDesKeyBytes];
};
struct AesKeyRecord {
  uint32_t keyId;
  uint32_t subId;
  uint8_t material[kAesMaterialBytes];
};
static_assert(sizeof(DesKeyRecord) == 16 && sizeof(AesKeyRecord) == 28);

struct CipherKeys {
  DesKeyRecord des[kMaxKeyRecords + 1];
  AesKeyRecord aes[kMaxKeyRecords + 1];
  uint32_t desCount;  // records before the end record
  uint32_t aesCount;
  uint8_t desOrder[kDesKeyBytes];       // schedule byte i = record byte desOrder[i]
  uint8_t aesOrder[kAesMaterialBytes];  // material byte i = record byte aesOrder[i]
  char defaultKeyText[kDefaultKeyTextLength + 1];
};

enum class KeyFileError {
  kNone,
  kNotFound,       // the file could not be opened
  kUnreadable,     // reading failed or no memory
  kTooLarge,
  kBadCharacter,   // a byte that is not printable ASCII, a tab, or a CR not before LF
  kLineTooLong,
  kBadSpacing,     // fields are separated by exactly one space
  kNoHeader,       // the first line is not "cipher-keys 1"
  kUnknownEntry,
  kWrongFieldCount,
  kBadNumber,
  kReservedId,     // key id 0 or 4294967295
  kBadHex,
  kBadOrder,       // not a permutation of the byte positions
  kBadKeyText,     // not exactly 20 decimal digits
  kDuplicateRecord,
  kRepeatedEntry,  // an entry that may occur once occurs again
  kTooManyRecords,
  kMissingEntry,   // an entry that must occur is missing
};

struct KeyFileStatus {
  KeyFileError error = KeyFileError::kNone;
  uint32_t line = 0;  // 1-based line of the error; 0 when it concerns the whole file
};

// A sentence describing the error (never the content of the file).
const char* KeyFileErrorText(KeyFileError error);

// Parses a key settings file image into `out` (which is wiped and left wiped on failure).
KeyFileStatus ParseCipherKeys(const uint8_t* text, size_t length, CipherKeys* out);

// The process-wide key tables.
// Reads and installs the file at `path`; on failure the tables are absent afterwards.
KeyFileStatus CipherKeys_LoadFile(LPCWSTR path);
// Loads the module's key settings: the CIPHER_KEYS setting's path, else VLDRPROC.KEYS in the
// module's folder.
KeyFileStatus CipherKeys_LoadForModule(HMODULE module);
// The attach step: unloads the tables and puts CipherKeys_LoadForModule(module) off until the
// tables are first asked for (CipherKeys_Get, CipherKeys_LastStatus), so that a process that
// never encrypts never reads key material into its memory, and attach stays cheap.
void CipherKeys_LoadForModuleOnFirstUse(HMODULE module);
// The detach step: wipes the tables (and drops a put-off load).
void CipherKeys_Unload();
// The installed tables (after a put-off load, which runs once), or null when none are loaded.
const CipherKeys* CipherKeys_Get();
// The outcome of the last load (kNotFound before any), after a put-off load.
KeyFileStatus CipherKeys_LastStatus();

// The key search shared by both tables: the first record with the key id; sub id 0 takes it,
// another sub id must be found in it or in the records after it that carry the same key id;
// otherwise the end record (the fallback). `records` holds `count` records and the end record.
template <typename Record>
const Record& FindKeyRecord(const Record* records, uint32_t count, uint32_t keyId,
                            uint32_t subId) {
  for (uint32_t i = 0; i < count; ++i) {
    if (records[i].keyId != keyId) continue;
    if (subId == 0) return records[i];
    for (uint32_t j = i; j < count && records[j].keyId == keyId; ++j)
      if (records[j].subId == subId) return records[j];
    break;
  }
  return records[count];
}

}  // namespace device
