// The model-data file VLDRPROC.VPD and its reader.
//
// Everything VLDRPROC knows about the printer model comes from one read-only file beside it. The
// file is a little-endian container: an 8-byte header whose second u32 is the end of the
// directory, a chain of 52-byte directory entries (one per named section) starting at offset 8,
// a 12-byte section header behind each entry, and then the section's records, reached either
// through the header's index table (one u32 record offset per record) or as a chain of 16-byte
// string records that starts at the entry's first-record offset. Every offset is a u32 counted
// from the start of the file.
//
// The file is read once into memory when it is opened; when that image cannot be made, every
// read goes through the file handle instead. The readers never trust the file: they take the
// capacity of their destination and never write past it, a read that ends early zeroes what it
// did not fill, the directory walk only moves forward, and counts and offsets taken from the file
// are bounded by the file's size without wrapping arithmetic (Vpd_BoundCount, Vpd_ElementOffset).
// With an image, the directory is walked once at opening and section look-ups are answered from
// that walk (the same first match the walk would find); through the handle every look-up walks.
#pragma once

#include <win/text.h>
#include <win/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The section directory of an image, walked once when the file is opened (vpd_file.cpp).
struct VpdDirectoryIndex;

// An open model-data file; owned by whoever opened it, closed with Vpd_CloseFile.
struct VpdFile {
  HANDLE file;            // opened for reading, shared for reading
  WCHAR path[MAX_PATH];   // the path it was opened with
  HGLOBAL image;          // the whole file, or null: reads then go through the handle
  DWORD imageSize;        // the file size in bytes
  VpdDirectoryIndex* directory;  // owned; the image's section offsets by name, or null (handle path)
};

// Directory entry: names a section and links to the next entry.
struct VpdSectionEntry {
  char name[32];          // NUL-terminated 8-bit text
  DWORD firstRecord;      // first string record of a chained section
  DWORD reserved1;
  DWORD reserved2;
  DWORD flags;            // section flags (kVpdFlagDevmodeDefault is read by the DEVMODE builder)
  DWORD next;             // offset of the next directory entry
};
static_assert(sizeof(VpdSectionEntry) == 52);
static_assert(offsetof(VpdSectionEntry, firstRecord) == 32 && offsetof(VpdSectionEntry, flags) == 44 &&
              offsetof(VpdSectionEntry, next) == 48);

// Section header, directly behind its directory entry.
struct VpdSectionHeader {
  DWORD count;            // number of records
  DWORD titleOffset;      // the section's title record (a string record)
  DWORD indexOffset;      // index table: one u32 record offset per record
};
static_assert(sizeof(VpdSectionHeader) == 12);

// String record: a key and an optional display text; chained sections link them by `next`.
struct VpdStringRecord {
  DWORD keyOffset;        // 8-bit text, NUL-terminated
  DWORD reserved;
  DWORD textOffset;       // UTF-16 text, NUL-terminated; 0 where the record has none
  DWORD next;             // next string record of a chain
};
static_assert(sizeof(VpdStringRecord) == 16);

// Settings header of "FeatureSetting"-style sections (found at the first index entry), and the
// 64-byte key/value entries of its entry array.
struct VpdListHeader {
  DWORD count;
  DWORD reserved;
  DWORD arrayOffset;
};
static_assert(sizeof(VpdListHeader) == 12);

struct VpdSettingEntry {
  char key[32];
  char value[32];
};
static_assert(sizeof(VpdSettingEntry) == 64);

// Range record (48 bytes): three 12-byte parts the reader skips, then minimum, maximum, default.
// Vpd_ReadRangeRecord hands them out as maximum, minimum, default.
struct VpdRange {
  int32_t maximum;
  int32_t minimum;
  int32_t defaultValue;
};
constexpr DWORD kVpdRangeRecordSize = 48;
constexpr DWORD kVpdRangeMinimumAt = 36;
constexpr DWORD kVpdRangeMaximumAt = 40;
constexpr DWORD kVpdRangeDefaultAt = 44;

constexpr DWORD kVpdHeaderSize = 8;
constexpr DWORD kVpdFirstEntry = 8;
constexpr DWORD kVpdEntrySize = sizeof(VpdSectionEntry);
constexpr DWORD kVpdFlagDevmodeDefault = 0x100;
// Longest text the file may hold at one place, including its NUL (bytes or UTF-16 units).
constexpr size_t kVpdMaxText = 290;

// How a text reader treats a text that is longer than its destination.
enum class VpdTextFit {
  Cut,     // copy what fits and terminate it (the result is still success)
  Refuse,  // fail and leave the destination untouched
};

// Opens a file (null when it cannot be opened or the object cannot be allocated).
VpdFile* Vpd_OpenFile(LPCWSTR path);
void Vpd_CloseFile(VpdFile* file);
// Opens VLDRPROC.VPD in the folder of VLDRPROC's own module (null when absent).
VpdFile* Vpd_OpenModelDataFile();

// Copies up to `count` bytes at `offset`: the number copied, 0 at or past the end, -1 when a read
// through the handle failed.
int Vpd_ReadAt(VpdFile* file, void* dest, DWORD count, DWORD offset);
// Offset of the named section's directory entry (names compare case-insensitively as wholes), or 0.
DWORD Vpd_FindSection(VpdFile* file, const char* name);
// 1 when the directory entry at `offset` was read (0 for offset 0 or a short read).
BOOL Vpd_ReadEntry(VpdFile* file, DWORD offset, VpdSectionEntry* dest);
// 1 when the section header at `offset` (entry offset + 52) was read whole.
BOOL Vpd_ReadSectionHeader(VpdFile* file, DWORD offset, VpdSectionHeader* dest);
// 1 when the string record at `offset` was read whole.
BOOL Vpd_ReadStringRecord(VpdFile* file, DWORD offset, VpdStringRecord* dest);

// Fixed-size record reads: 1 when at least one byte was read and no read failed; the part of the
// destination that the file did not fill is zeroed.
BOOL Vpd_ReadRecord(VpdFile* file, DWORD offset, void* dest, DWORD size);
BOOL Vpd_ReadRecord28(VpdFile* file, DWORD offset, void* dest);
BOOL Vpd_ReadRecord40(VpdFile* file, DWORD offset, void* dest);
BOOL Vpd_ReadRecord148(VpdFile* file, DWORD offset, void* dest);
BOOL Vpd_ReadRecord156(VpdFile* file, DWORD offset, void* dest);
BOOL Vpd_ReadRecord324(VpdFile* file, DWORD offset, void* dest);
BOOL Vpd_ReadRecord1136(VpdFile* file, DWORD offset, void* dest);
// 1 when the whole 48-byte range record was read.
BOOL Vpd_ReadRangeRecord(VpdFile* file, DWORD offset, VpdRange* dest);

// 1 unless a read failed; bytes past the end of the file read as zero.
BOOL Vpd_ReadBytes(VpdFile* file, DWORD offset, DWORD count, void* dest);
BOOL Vpd_ReadDword(VpdFile* file, DWORD offset, DWORD* dest);

// 8-bit text at `offset` into `dest` of `capacity` bytes. 1 when a NUL-terminated text was read
// (an empty text copies a single NUL); 0 with `dest` untouched when no NUL lies within the first
// 290 bytes, a read failed, or the text does not fit and `fit` is Refuse. A read past the end of
// the file ends the text there.
BOOL Vpd_ReadText(VpdFile* file, DWORD offset, char* dest, size_t capacity,
                  VpdTextFit fit = VpdTextFit::Cut);
// UTF-16 text at `offset` into `dest` of `capacity` units. 1 when a non-empty text was read; 0
// with `dest` untouched for an empty text, a text without NUL within the first 290 units, or a
// text that does not fit when `fit` is Refuse.
BOOL Vpd_ReadWideText(VpdFile* file, DWORD offset, char16_t* dest, size_t capacity,
                      VpdTextFit fit = VpdTextFit::Cut);
// The key text of the section's title record into `dest` (zeroed first); 1 when the text's
// length is below destSize - 1.
BOOL Vpd_ReadSectionTitle(VpdFile* file, const char* name, char* dest, size_t destSize);

// Bounds for counts and offsets taken from the file.
DWORD Vpd_FileSize(const VpdFile* file);
// How many of `count` records of `stride` bytes starting at `base` lie inside the file.
DWORD Vpd_BoundCount(const VpdFile* file, DWORD base, DWORD stride, DWORD count);
// Offset of element `index` of an array at `base` with `stride`; false when the arithmetic would
// wrap or the element would start at or past the end of the file.
bool Vpd_ElementOffset(const VpdFile* file, DWORD base, DWORD stride, DWORD index, DWORD* out);

// Convenience for loaders: finds a section and reads its entry and header; false when absent.
bool Vpd_OpenSection(VpdFile* file, const char* name, VpdSectionEntry* entry, VpdSectionHeader* header);

// Numbers in texts of the file.
// Optional blanks, an optional sign, then decimal digits; wraps in 32 bits; no digits gives 0.
int32_t Txt_ParseInt(const char* text);
// Txt_ParseInt from the first decimal digit of the text; a text without digits gives 0.
int32_t Vpd_ParseNumberInText(const char* text);
// The first and second runs of decimal digits as u16; a destination whose run is missing stays.
void Vpd_ParseTwoNumbers(const char* text, WORD* first, WORD* second);

// Owns an open model-data file for a scope.
class VpdFileHolder {
 public:
  explicit VpdFileHolder(VpdFile* file) : file_(file) {}
  ~VpdFileHolder() { Vpd_CloseFile(file_); }
  VpdFileHolder(const VpdFileHolder&) = delete;
  VpdFileHolder& operator=(const VpdFileHolder&) = delete;
  VpdFile* get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }

 private:
  VpdFile* file_;
};

// --- Section headers without their directory entries ----------------------------------------

// The header of the named section, for loaders that need nothing of its directory entry: true
// exactly when Vpd_OpenSection would be (a header read whole lies behind the whole entry that the
// look-up found).
bool Vpd_OpenSectionHeader(VpdFile* file, const char* name, VpdSectionHeader* header);

// --- Reads in place ------------------------------------------------------------------------------
// For loaders that walk many records: with an image the bytes are taken where they lie instead of
// being copied out first; through the handle they are read as the copying readers read them. The
// results are those of the copying readers.

// The u32 at `offset` as Vpd_ReadDword leaves it (bytes past the end of the file, a null file or a
// failed read give 0).
DWORD Vpd_U32At(VpdFile* file, DWORD offset);
// The `size` bytes at `offset` as Vpd_ReadRecord leaves them: a pointer into the image when the
// image holds them all, otherwise `buffer` (`size` bytes) read and zero-filled. Null for a null
// file or when a read through the handle failed (`buffer` is then all zero).
const BYTE* Vpd_RecordAt(VpdFile* file, DWORD offset, DWORD size, BYTE* buffer);
// The same for readers that take a record that could not be read as all zero, as they take it
// from Vpd_ReadRecord: never null.
inline const BYTE* Vpd_RecordOrZerosAt(VpdFile* file, DWORD offset, DWORD size, BYTE* buffer) {
  const BYTE* record = Vpd_RecordAt(file, offset, size, buffer);
  return record ? record : buffer;
}
// Vpd_ReadWideText into a field of `capacity` UTF-16 units at a byte address (little-endian, need
// not be aligned): the same units and terminator are written, and the result is the same.
BOOL Vpd_ReadWideTextToField(VpdFile* file, DWORD offset, BYTE* field, size_t capacity);

// Whole texts equal under ASCII case folding, as StrEqualNoCase compares them, but with the
// lengths compared first: the comparison of keys and words that loaders make per record.
inline bool Vpd_TextEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (win::ToLowerAscii(a[i]) != win::ToLowerAscii(b[i])) return false;
  return true;
}
