// The job-control record "ControlInfo": a named list of up to 100 typed entries (texts, numbers,
// flags, dates and times, choices) that a device authenticating users through an intermediate
// server hands the driver, and from which the values sent with each print-start request are
// made (interim_form.h). The device library's middle-server-setting request fills the in-memory
// record, so its layout is an interface format with that library.
//
// The driver keeps a copy per user and printer as the REG_BINARY "ControlInfo" under "Middle
// Server Setting": a 54752-byte image of the first ten entries in which every text is
// enciphered in its slot (Cry_EncryptRecordField) with the cipher's length beside it. The image
// is outside input when it is read back: a slot length above its capacity, a slot that does not
// decipher, a count out of range or an unterminated plain text makes the whole value invalid, and
// the device is asked again.
#pragma once

#include <win/types.h>

#include <cstddef>

constexpr DWORD kControlEntrySlots = 100;   // entries the in-memory record holds
constexpr DWORD kControlOptionSlots = 20;   // items of an option list
constexpr DWORD kControlType7Texts = 20;

#pragma pack(push, 1)
struct ControlOptionItem {
  char name[32];
  char text[136];
};
struct ControlOptionList {
  BYTE count;  // at most 20 are used
  ControlOptionItem items[kControlOptionSlots];
};
// Types 9 and 10 share one payload layout.
struct ControlTextChoice {
  char text[256];
  BYTE flag;
  char text32[32];
  char text16[16];
  BYTE extra[3];
};
struct ControlInfoEntry {
  BYTE header;
  char firstText[64];
  char secondText[256];
  char key[32];  // the entry's name in requests and in the interim form
  BYTE option1;
  BYTE option2;
  char shortText[8];
  BYTE type;  // 1 to 10; only the payload of the entry's type is used
  struct {
    char text[256];
    BYTE extra[4];
  } t1;
  struct {
    DWORD number;
    BYTE byte1;
    BYTE byte2;
    BYTE reserved[2];
    DWORD value1;
    DWORD value2;
  } t2;
  struct {
    BYTE flag;  // 0 or 1
    char text1[32];
    char text2[33];
  } t3;
  struct {  // date and time
    SHORT year;
    char month[8];
    char day[8];
    char hour[8];
    char minute[8];
    char zoneHours[8];
    char zoneMinutes[8];
    BYTE kind;   // 1 date and time, 2 date, 3 time, 4 date, time and zone
    BYTE blank;  // 1: the fields are shown empty
  } t4;
  struct {
    char text[256];
  } t5;
  struct {  // choice
    char current[32];
    BYTE flag;
    ControlOptionList options;
  } t6;
  struct {
    BYTE byte0;
    char texts[kControlType7Texts][32];
    BYTE byte1;
    ControlOptionList options;
  } t7;
  ControlTextChoice t9;
  ControlTextChoice t10;
  BYTE reserved;
};
struct ControlInfoRecord {
  char name[32];
  SHORT count;  // as the device gave it; at most 100 entries fit
  BYTE reserved[2];
  ControlInfoEntry entries[kControlEntrySlots];
  char trailing[936];  // up to 48 characters are used
};
#pragma pack(pop)

static_assert(sizeof(ControlOptionList) == 3361);
static_assert(sizeof(ControlInfoEntry) == 9028);
static_assert(offsetof(ControlInfoEntry, key) == 321 && offsetof(ControlInfoEntry, shortText) == 355);
static_assert(offsetof(ControlInfoEntry, type) == 363 && offsetof(ControlInfoEntry, t1) == 364);
static_assert(offsetof(ControlInfoEntry, t2) == 624 && offsetof(ControlInfoEntry, t3) == 640);
static_assert(offsetof(ControlInfoEntry, t4) == 706 && offsetof(ControlInfoEntry, t4.kind) == 756);
static_assert(offsetof(ControlInfoEntry, t5) == 758 && offsetof(ControlInfoEntry, t6) == 1014);
static_assert(offsetof(ControlInfoEntry, t7) == 4408 && offsetof(ControlInfoEntry, t9) == 8411);
static_assert(offsetof(ControlInfoEntry, t10) == 8719);
static_assert(sizeof(ControlInfoRecord) == 903772);
static_assert(offsetof(ControlInfoRecord, entries) == 36 && offsetof(ControlInfoRecord, trailing) == 902836);

// The stored image.
namespace ctlimage {
constexpr DWORD kBytes = 54752;
constexpr char kMagic[4] = {'Z', 'Q', 'C', 'I'};
constexpr double kVersion = 50.09;
constexpr DWORD kMagicAt = 0;
constexpr DWORD kVersionAt = 8;
constexpr DWORD kRenewalAt = 16;
constexpr DWORD kNameAt = 20;
constexpr DWORD kNameBytes = 32;
constexpr DWORD kCountAt = 52;
constexpr DWORD kEntriesAt = 56;
constexpr DWORD kEntryBytes = 5464;
constexpr DWORD kEntrySlots = 10;
constexpr DWORD kTrailingAt = 54696;
constexpr DWORD kTrailingCapacity = 49;
constexpr DWORD kTrailingLengthAt = 54746;
constexpr DWORD kPayloadAt = 436;      // of a stored entry
constexpr DWORD kOptionListBytes = 4002;
static_assert(kEntriesAt + kEntrySlots * kEntryBytes == kTrailingAt);
static_assert(kTrailingLengthAt + 2 + 4 == kBytes);
}  // namespace ctlimage

// What reading an image found.
enum class ControlImageState {
  kValid,
  kWrongSize,       // ignored
  kWrongFormat,     // wrong magic or version: the stored renewal number no longer holds
  kCorrupt,         // a slot, count or text that this program never writes
};

// A zero-filled record (a global block) and its release; the release wipes the record, whose
// texts are plaintext.
ControlInfoRecord* Usr_AllocControlInfo();
void Usr_FreeControlInfo(ControlInfoRecord* record);

// The image of a record (kBytes into `image`), its texts enciphered by the printer's cipher
// settings. FALSE when a text could not be enciphered (nothing is then stored in the clear).
BOOL Ctl_BuildImage(HANDLE printer, DWORD renewal, const ControlInfoRecord& record, BYTE* image);
// Reads an image into `record` (may be null: only checked); `*renewal` gets its renewal number.
ControlImageState Ctl_ParseImage(HANDLE printer, const BYTE* image, DWORD size, ControlInfoRecord* record,
                                 DWORD* renewal);

// Stores the record's image as "ControlInfo" (under the process's vendor name); FALSE when it
// could not be built or written.
BOOL Usr_WriteControlInfo(HANDLE printer, DWORD renewal, const ControlInfoRecord* record);
// 1 when a valid "ControlInfo" exists; fills `record` when given. A wrong magic or version
// deletes "RenewalFlag"; any other invalid value changes nothing.
BOOL Usr_ReadControlInfo(HANDLE printer, ControlInfoRecord* record);
void Usr_DeleteControlInfo(HANDLE printer);
