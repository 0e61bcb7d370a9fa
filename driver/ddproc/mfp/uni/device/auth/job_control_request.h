// The job-control request: the interim form, deciphered, as the small tree of texts that the
// print-start request hands to the device library. Every text is its own zero-initialised,
// locked global block holding a NUL-terminated copy; the tree's records hold 32-bit pointers,
// as the library reads them.
#pragma once

#include <win/types.h>

#include <cstddef>

constexpr DWORD kJobControlEntrySlots = 10;
constexpr DWORD kJobControlValueSlots = 20;

struct JobControlEntry {
  char* key;
  SHORT valueCount;  // 1, or 0 for types 7 and 8
  BYTE reserved[2];
  char* values[kJobControlValueSlots];  // only the first is used
};
struct JobControlRequest {
  char* trailing;
  SHORT count;
  BYTE reserved[2];
  JobControlEntry entries[kJobControlEntrySlots];
};
static_assert(sizeof(void*) == 4, "the request's pointers are 32-bit fields");
static_assert(sizeof(JobControlEntry) == 88);
static_assert(offsetof(JobControlEntry, valueCount) == 4 && offsetof(JobControlEntry, values) == 8);
static_assert(offsetof(JobControlRequest, count) == 4 && offsetof(JobControlRequest, entries) == 8);

// The request of a form (kInterimFormBytes), or null when the form is not one this program
// writes (an entry count above 10, a slot length above its capacity, a slot that does not
// decipher) or an allocation fails (nothing is then left allocated).
JobControlRequest* Usr_BuildJobControlRequest(HANDLE printer, const BYTE* form);
// Frees the trailing text, each entry's key and value texts, then the block; null is ignored.
void Usr_FreeJobControlRequest(JobControlRequest* request);

// The date text of a type 4 interim entry whose seven fields are deciphered texts, into `out`
// (`capacity` bytes, terminated). Each field is read as a number and printed as "%0*.*d" with
// width and precision 4 (the year) or 2, or 0 when its text is empty; the date kind chooses the
// fields and the zone's sign. An unknown kind gives the empty text.
void Usr_FormatDateTime(const BYTE* entry, char* out, size_t capacity);
