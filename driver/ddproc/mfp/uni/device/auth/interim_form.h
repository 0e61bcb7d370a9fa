// The interim job-control form "InterimUI": a compact form of at most ten entries derived from
// the job-control record, each a key and one value text, stored per user and printer as
// "InterimUI" and "InterimUITmp" under "Middle Server Setting". The property-sheet back end hands
// it to its caller; at print start the form read from "InterimUITmp" becomes the job-control
// request (job_control_request.h). Every value text of the stored form is enciphered in its slot
// (record_slot.h); keys, the record's name and the trailing text stay plain.
#pragma once

#include "auth/control_info.h"
#include "auth/user_auth_settings.h"

#include <win/types.h>

#include <cstddef>

// The form's layout (kInterimFormBytes = 4472).
namespace interim {
constexpr DWORD kNameAt = 4;        // up to 31 characters and NUL, plain
constexpr DWORD kNameBytes = 32;
constexpr DWORD kCountAt = 36;      // u16
constexpr DWORD kEntriesAt = 40;
constexpr DWORD kEntryBytes = 440;
constexpr DWORD kEntrySlots = 10;
constexpr DWORD kTrailingAt = 4440;  // the first 32 bytes of the record's trailing text, plain
constexpr DWORD kTrailingBytes = 32;
static_assert(kEntriesAt + kEntrySlots * kEntryBytes == kTrailingAt);
static_assert(kTrailingAt + kTrailingBytes == kInterimFormBytes);

// An entry: the key (plain) and the type, then the value by type.
constexpr DWORD kKeyAt = 0;
constexpr DWORD kKeyBytes = 32;
constexpr DWORD kTypeAt = 32;
// Types 1, 5, 9, 10: the text.
constexpr DWORD kTextAt = 36;
constexpr DWORD kTextCapacity = 401;
constexpr DWORD kTextLengthAt = 438;
// Types 2 and 3: the number as decimal text.
constexpr DWORD kNumberAt = 36;
constexpr DWORD kNumberCapacity = 17;
constexpr DWORD kNumberLengthAt = 54;
// Type 4: the date kind and seven fields (year, month, day, hour, minute, zone hours, zone
// minutes), each a 17-byte slot and its length.
constexpr DWORD kDateKindAt = 36;
constexpr DWORD kDateFieldCount = 7;
constexpr DWORD kDateFieldCapacity = 17;
constexpr DWORD kDateFieldAt[kDateFieldCount] = {37, 56, 76, 96, 116, 136, 156};
constexpr DWORD kDateLengthAt[kDateFieldCount] = {54, 74, 94, 114, 134, 154, 174};
// Type 6: the chosen option's name and whether an option matched.
constexpr DWORD kChoiceAt = 36;
constexpr DWORD kChoiceCapacity = 33;
constexpr DWORD kChoiceLengthAt = 70;
constexpr DWORD kChoiceMatchedAt = 72;  // u32
static_assert(kTextLengthAt + 2 == kEntryBytes && kChoiceMatchedAt + 4 <= kEntryBytes);
static_assert(kDateLengthAt[kDateFieldCount - 1] + 2 <= kEntryBytes);
}  // namespace interim

// One node of the entry list: the record's entries in order.
struct ControlEntryNode {
  DWORD type;
  const char* firstText;
  const ControlInfoEntry* entry;
  const void* payload;  // the payload of the entry's type; null for types 7, 8 and unknown ones
  ControlEntryNode* next;
  BYTE reserved[12];
};
static_assert(sizeof(ControlEntryNode) == 32);

// The list of the record's entries (its count, at most 100); 1 when built (an empty record gives
// an empty list), 0 when a node could not be allocated (nothing is then left).
BOOL Usr_ListControlEntries(const ControlInfoRecord* record, ControlEntryNode** head);
void Usr_FreeControlEntries(ControlEntryNode* head);

// Fills `form` (kInterimFormBytes, cleared first) from the record and its list, at most ten
// entries. FALSE when a value could not be enciphered (the form is then wiped).
BOOL Usr_BuildInterimForm(HANDLE printer, const ControlInfoRecord* record, BYTE* form, const ControlEntryNode* list);
// Builds the form and stores it as "InterimUI" and "InterimUITmp"; a record without entries
// stores nothing and succeeds.
BOOL Usr_RebuildInterimUI(HANDLE printer, LPCWSTR vendor, const ControlInfoRecord* record);

// The type-4 value rules, exposed for their tests: the zone-minutes rule (16 to 45 gives 30,
// -45 to -16 gives 30 with a negative sign noted, else 0) and the limits of the other fields.
int Usr_ZoneMinutes(int minutes, bool* negative);

// UTF-8 to wide text (at most 260 characters, cut to `chars` - 1 and terminated) and back (cut
// to `bytes` - 1 and terminated at a character boundary). The number of units or bytes written.
size_t Usr_Utf8ToWide(const char* text, size_t textBytes, char16_t* out, size_t chars);
size_t Usr_WideToUtf8(const char16_t* text, char* out, size_t bytes);
