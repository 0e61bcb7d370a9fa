// The paper list of a queue: the model's paper records, the user-defined papers of the queue
// ("CustomPaperData") and, when the device settings allow server forms, the spooler's forms that
// fit the model, as one numbered list.
//
// A paper is known by its position in the list (its index), by its paper code (the value kept in
// the private DEVMODE and in the public dmPaperSize: a paper record's value, 512 to 521 for a
// user-defined paper, 0x1000 | n for the n-th spooler form), by its name and by its size. A
// PaperList reads the queue's papers and forms once; every translation of one top-level call
// asks the same list, so a full paper-name query costs one form enumeration, not one per paper.
#pragma once

#include <win/devmode.h>
#include <win/spooler.h>
#include <win/types.h>

#include <string>
#include <vector>

struct ModelInfo;
struct PaperRecord;

inline constexpr const char16_t* kCustomPaperValueName = u"CustomPaperData";
// "CustomPaperData": an i16 count and records of 100 bytes from byte 2; 902 bytes hold nine.
inline constexpr DWORD kCustomPaperDataSize = 902;
inline constexpr size_t kCustomPaperRecordSize = 100;
inline constexpr size_t kCustomPaperMaxRecords = 9;
inline constexpr size_t kCustomPaperNameChars = 36;
inline constexpr size_t kCustomPaperWidthAt = 72;
inline constexpr size_t kCustomPaperLengthAt = 76;
inline constexpr size_t kCustomPaperCodeAt = 96;
static_assert(2 + kCustomPaperMaxRecords * kCustomPaperRecordSize <= kCustomPaperDataSize);

inline constexpr LONG kPaperCodeCustom = 256;
inline constexpr LONG kPaperCodeUserFirst = 512;
inline constexpr LONG kPaperCodeUserLast = 521;
inline constexpr LONG kPaperCodeFormBit = 0x1000;
inline bool Ppr_IsUserPaperCode(LONG code) { return code >= kPaperCodeUserFirst && code <= kPaperCodeUserLast; }

// Reads "CustomPaperData" into the zeroed 902-byte buffer; true when the read succeeded (a value
// of another length counts; only its first 902 bytes are used).
bool Ppr_ReadCustomPaperData(HANDLE printer, BYTE* buffer);
// The usable records of a "CustomPaperData" buffer: the count clamped to 0..9.
size_t Ppr_CustomPaperCount(const BYTE* buffer);

// 1 when the form may be listed; `classFlag` becomes 1 when it fits the ordinary or the
// long-length custom range.
BOOL Ppr_IsUsableForm(const ModelInfo& model, const BYTE* customPaper, const FORM_INFO_1W& form, DWORD* classFlag);

struct PaperEntry {
  LONG code;
  const PaperRecord* record;  // paper records only
  std::u16string name;
  LONG width;   // 0.1 mm; for the custom-size record, the private DEVMODE's custom size
  LONG length;
};

class PaperList {
 public:
  // `settings` is a DeviceSettings record or null (null: no server forms); `printer` 0 takes the
  // handle kept in the private DEVMODE.
  PaperList(const ModelInfo* model, const BYTE* privateDevmode, const BYTE* settings, HANDLE printer);
  // The list of the records and the user papers of a given "CustomPaperData" image (902 bytes, or
  // null for none), without a queue: for callers that hold the value already.
  PaperList(const ModelInfo* model, const BYTE* privateDevmode, const BYTE* customPaper);

  LONG Count() const { return static_cast<LONG>(entries_.size()); }
  LONG RecordCount() const { return records_; }
  LONG IndexFromCode(LONG code) const;
  LONG CodeFromIndex(LONG index) const;
  // Copies at most `capacity` characters of the name (no terminator when it fills them).
  void NameFromIndex(LONG index, WCHAR* dest, size_t capacity) const;
  bool SizeFromIndex(LONG index, LONG* width, LONG* length) const;
  const PaperEntry* At(LONG index) const;

 private:
  void AddRecords();
  void AddUserPapers(const BYTE* customPaper);

  const ModelInfo* model_;
  const BYTE* privateDevmode_;
  LONG records_ = 0;
  LONG customCount_ = 0;
  std::vector<PaperEntry> entries_;
  std::vector<LONG> formIndex_;  // list index of spooler form n (position n - 1), or -1
};

// The operations of the list for one question each (the list is built for the call). The
// passed-through value is carried for the callers and has no effect.
LONG Ppr_CountPapers(const DEVMODEW* publicDm, const BYTE* privateDm, const BYTE* settings, void* passed, HANDLE printer);
LONG Ppr_IndexFromCode(const DEVMODEW* publicDm, const BYTE* privateDm, const BYTE* settings, void* passed, LONG code);
LONG Ppr_CodeFromIndex(const DEVMODEW* publicDm, const BYTE* privateDm, const BYTE* settings, void* passed, LONG index,
                       HANDLE printer);
void Ppr_NameFromIndex(const DEVMODEW* publicDm, const BYTE* privateDm, const BYTE* settings, void* passed, LONG index,
                       WCHAR* dest, size_t capacity, HANDLE printer);
void Ppr_SizeFromIndex(const DEVMODEW* publicDm, const BYTE* privateDm, const BYTE* settings, void* passed, LONG index,
                       LONG* width, LONG* length, HANDLE printer);
// The edge block of a paper record index; the model's default edges beyond the records.
void Ppr_MarginsFromIndex(const ModelInfo& model, LONG index, DWORD edges[4]);
// Size and edges of a paper code (the output sheet's fields with `output`); 1 or 0.
BOOL Ppr_SizeAndMarginsFromCode(const ModelInfo& model, const BYTE* privateDm, LONG code, bool output, LONG size[2],
                                LONG edges[4]);
// Zoom percentage that fits the document's printable area onto the output sheet's.
LONG Ppr_FitZoom(const ModelInfo& model, const DEVMODEW* publicDm, const BYTE* privateDm);
