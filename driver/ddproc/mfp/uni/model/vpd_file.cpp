// The model-data reader: opening the file (whole image, or the handle when no image can be made),
// bounded reads at absolute offsets, the section directory, string records, texts and numbers.
#include "vpd_file.h"

#include "folded_name_table.h"
#include "module_handles.h"
#include "sibling_path.h"

#include <win/error.h>
#include <win/file.h>
#include <win/memory.h>
#include <win/sync.h>
#include <win/text.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "records are copied straight from the little-endian file");

namespace {

const BYTE* ImageBytes(const VpdFile* file) { return static_cast<const BYTE*>(file->image); }

// How many of up to `most` bytes the image holds from `offset`.
size_t ImageRemain(const VpdFile* file, DWORD offset, size_t most) {
  if (offset >= file->imageSize) return 0;
  const size_t remain = file->imageSize - offset;
  return remain < most ? remain : most;
}

// Reads through the handle until `count` bytes arrived or the file ended.
int ReadThroughHandle(VpdFile* file, BYTE* dest, DWORD count, DWORD offset) {
  LONG high = 0;
  if (SetFilePointer(file->file, static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    return 0;
  }
  DWORD total = 0;
  while (total < count) {
    DWORD got = 0;
    if (!ReadFile(file->file, dest + total, count - total, &got, nullptr)) return -1;
    if (got == 0) break;
    total += got;
  }
  return static_cast<int>(total);
}

// Reads `count` bytes and zeroes whatever the file did not supply. Returns the number read or -1.
int ReadZeroFilled(VpdFile* file, void* dest, DWORD count, DWORD offset) {
  int got = Vpd_ReadAt(file, dest, count, offset);
  DWORD filled = got > 0 ? static_cast<DWORD>(got) : 0;
  if (filled < count) std::memset(static_cast<BYTE*>(dest) + filled, 0, count - filled);
  return got;
}

// Reads a whole structure; true only when every byte arrived.
template <typename T>
bool ReadWhole(VpdFile* file, DWORD offset, T* dest) {
  if (file->image && offset < file->imageSize && file->imageSize - offset >= sizeof(T)) {
    std::memcpy(dest, ImageBytes(file) + offset, sizeof(T));  // the common case, a fixed-size copy
    return true;
  }
  return ReadZeroFilled(file, dest, sizeof(T), offset) == static_cast<int>(sizeof(T));
}

// Name comparison of the directory: ASCII case folded, equal as wholes; the entry's name ends at
// its NUL or at the end of its 32-byte field.
bool SectionNameEquals(const char (&entryName)[32], const char* wanted) {
  return win::FieldEqualNoCase(entryName, sizeof entryName, wanted, SIZE_MAX);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the directory from its first entry, handing each entry read whole and its offset to
// `visit` until `visit` returns true; the result is the offset of that entry, or 0. Each entry
// must lie further on than the one before, so the walk always ends.
template <typename Visit>
DWORD WalkDirectory(VpdFile* file, Visit visit) {
  DWORD header[2];
  if (!ReadWhole(file, 0, &header)) return 0;
  const DWORD directoryEnd = header[1];
  DWORD offset = kVpdFirstEntry;
  for (;;) {
    VpdSectionEntry entry;
    if (!ReadWhole(file, offset, &entry)) return 0;
    if (visit(entry, offset)) return offset < directoryEnd ? offset : 0;
    if (entry.next >= directoryEnd || entry.next <= offset) return 0;
    offset = entry.next;
  }
}

// Copies the few bytes of a key or text. (A plain memcpy of a length the compiler knows to be
// small becomes an inline string move, whose start-up costs more than such a copy.)
void CopyShort(void* dest, const void* src, size_t n) {
  auto* d = static_cast<BYTE*>(dest);
  const auto* s = static_cast<const BYTE*>(src);
  for (; n >= 4; d += 4, s += 4, n -= 4) {
    uint32_t w;
    std::memcpy(&w, s, 4);
    std::memcpy(d, &w, 4);
  }
  while (n--) *d++ = *s++;
}

// A UTF-16 text read in place from the image, with the rules of a zero-filled read: units past
// the end of the file read as 0, and a last unit cut by the end keeps its low byte. The text is
// measured first (a refused text leaves the destination untouched), then copied straight over as
// little-endian units to `dest`, a byte address that need not be aligned.
BOOL ReadImageWideText(VpdFile* file, DWORD offset, BYTE* dest, size_t capacity, VpdTextFit fit) {
  const size_t remain = ImageRemain(file, offset, 2 * kVpdMaxText);
  const BYTE* at = ImageBytes(file) + (remain ? offset : 0);
  const size_t whole = remain / 2;  // units the image holds entirely
  auto unit = [&](size_t i) {
    uint16_t u;
    std::memcpy(&u, at + 2 * i, sizeof u);
    return u;
  };
  size_t length = 0;
  while (length < whole && unit(length) != 0) ++length;
  const bool cutUnit = length == whole && remain % 2 == 1 && at[2 * whole] != 0;
  if (cutUnit) ++length;
  if (length == 0 || length == kVpdMaxText) return FALSE;
  if (length >= capacity) {
    if (fit == VpdTextFit::Refuse) return FALSE;
    length = capacity - 1;
  }
  const size_t copied = length < whole ? length : whole;
  CopyShort(dest, at, 2 * copied);
  if (length > copied) {  // the cut last unit
    dest[2 * copied] = at[2 * whole];
    dest[2 * copied + 1] = 0;
  }
  dest[2 * length] = dest[2 * length + 1] = 0;
  return TRUE;
}

}  // namespace

// Folded name -> what Vpd_FindSection answers for it (the first entry of that name in the walk).
struct VpdDirectoryIndex {
  FoldedNameTable<DWORD> offsets;
};

namespace {

// Builds the index of an image's directory: one walk, the first entry of each name kept.
void IndexDirectory(VpdFile* file) {
  auto index = std::make_unique<VpdDirectoryIndex>();
  DWORD header[2];
  const bool headed = ReadWhole(file, 0, &header);
  // Room for as many entries as the directory's span holds (a bound from the file, capped).
  if (headed && header[1] > kVpdFirstEntry)
    index->offsets.Reserve(std::min<size_t>((header[1] - kVpdFirstEntry) / sizeof(VpdSectionEntry), 1024));
  WalkDirectory(file, [&](const VpdSectionEntry& entry, DWORD offset) {
    index->offsets.Insert(std::string_view(entry.name, win::StrLenBounded(entry.name, sizeof entry.name)), offset);
    return false;
  });
  // The walk's own answer for an entry at or past the directory's end is 0.
  if (headed)
    index->offsets.ForEachValue([&](DWORD& offset) {
      if (offset >= header[1]) offset = 0;
    });
  file->directory = index.release();
}

}  // namespace

VpdFile* Vpd_OpenFile(LPCWSTR path) {
  if (!path) return nullptr;
  auto* file = static_cast<VpdFile*>(LocalAlloc(LPTR, sizeof(VpdFile)));
  if (!file) return nullptr;
  win::StrCopy(file->path, MAX_PATH, path);
  file->file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file->file == INVALID_HANDLE_VALUE) {
    LocalFree(file);
    return nullptr;
  }
  DWORD size = GetFileSize(file->file, nullptr);
  if (size == INVALID_FILE_SIZE) {
    file->imageSize = 0;
    return file;
  }
  file->imageSize = size;
  file->image = GlobalAlloc(GMEM_FIXED, size);
  if (!file->image) return file;
  auto* bytes = static_cast<BYTE*>(file->image);
  DWORD total = 0;
  while (total < size) {
    DWORD got = 0;
    if (!ReadFile(file->file, bytes + total, size - total, &got, nullptr)) {
      GlobalFree(file->image);
      file->image = nullptr;
      break;
    }
    if (got == 0) break;
    total += got;
  }
  // A file that shrank while it was read keeps a zeroed tail in its image.
  if (file->image && total < size) std::memset(bytes + total, 0, size - total);
  if (file->image) IndexDirectory(file);
  return file;
}

void Vpd_CloseFile(VpdFile* file) {
  if (!file) return;
  if (file->file && file->file != INVALID_HANDLE_VALUE) CloseHandle(file->file);
  if (file->image) GlobalFree(file->image);
  std::unique_ptr<VpdDirectoryIndex> directory(file->directory);
  LocalFree(file);
}

VpdFile* Vpd_OpenModelDataFile() {
  WCHAR path[MAX_PATH];
  if (!Mod_BuildSiblingPath(path, u"VLDRPROC.DLL", u"VLDRPROC.VPD")) return nullptr;
  return Vpd_OpenFile(path);
}

int Vpd_ReadAt(VpdFile* file, void* dest, DWORD count, DWORD offset) {
  if (!file || !dest || count == 0) return 0;
  if (count > 0x7FFFFFFFu) count = 0x7FFFFFFFu;  // the result must stay representable
  if (file->image) {
    if (offset >= file->imageSize) return 0;
    DWORD remain = file->imageSize - offset;
    DWORD n = count < remain ? count : remain;
    std::memcpy(dest, ImageBytes(file) + offset, n);
    return static_cast<int>(n);
  }
  return ReadThroughHandle(file, static_cast<BYTE*>(dest), count, offset);
}

DWORD Vpd_FindSection(VpdFile* file, const char* name) {
  if (!file || !name) return 0;
  if (file->directory) {
    const size_t length = std::strlen(name);
    if (length > sizeof VpdSectionEntry::name) return 0;  // no entry's name is that long
    const DWORD* found = file->directory->offsets.Find(std::string_view(name, length));
    return found ? *found : 0;
  }
  return WalkDirectory(file, [&](const VpdSectionEntry& entry, DWORD) { return SectionNameEquals(entry.name, name); });
}

BOOL Vpd_ReadEntry(VpdFile* file, DWORD offset, VpdSectionEntry* dest) {
  if (!file || !dest || offset == 0) return FALSE;
  return ReadWhole(file, offset, dest) ? TRUE : FALSE;
}

BOOL Vpd_ReadSectionHeader(VpdFile* file, DWORD offset, VpdSectionHeader* dest) {
  if (!file || !dest) return FALSE;
  return ReadWhole(file, offset, dest) ? TRUE : FALSE;
}

BOOL Vpd_ReadStringRecord(VpdFile* file, DWORD offset, VpdStringRecord* dest) {
  if (!file || !dest) return FALSE;
  return ReadWhole(file, offset, dest) ? TRUE : FALSE;
}

BOOL Vpd_ReadRecord(VpdFile* file, DWORD offset, void* dest, DWORD size) {
  if (!file || !dest) return FALSE;
  return ReadZeroFilled(file, dest, size, offset) > 0 ? TRUE : FALSE;
}

BOOL Vpd_ReadRecord28(VpdFile* file, DWORD offset, void* dest) { return Vpd_ReadRecord(file, offset, dest, 28); }
BOOL Vpd_ReadRecord40(VpdFile* file, DWORD offset, void* dest) { return Vpd_ReadRecord(file, offset, dest, 40); }
BOOL Vpd_ReadRecord148(VpdFile* file, DWORD offset, void* dest) { return Vpd_ReadRecord(file, offset, dest, 148); }
BOOL Vpd_ReadRecord156(VpdFile* file, DWORD offset, void* dest) { return Vpd_ReadRecord(file, offset, dest, 156); }
BOOL Vpd_ReadRecord324(VpdFile* file, DWORD offset, void* dest) { return Vpd_ReadRecord(file, offset, dest, 324); }
BOOL Vpd_ReadRecord1136(VpdFile* file, DWORD offset, void* dest) { return Vpd_ReadRecord(file, offset, dest, 1136); }

BOOL Vpd_ReadRangeRecord(VpdFile* file, DWORD offset, VpdRange* dest) {
  if (!file || !dest) return FALSE;
  BYTE record[kVpdRangeRecordSize];
  if (ReadZeroFilled(file, record, sizeof record, offset) != static_cast<int>(sizeof record)) return FALSE;
  std::memcpy(&dest->maximum, record + kVpdRangeMaximumAt, 4);
  std::memcpy(&dest->minimum, record + kVpdRangeMinimumAt, 4);
  std::memcpy(&dest->defaultValue, record + kVpdRangeDefaultAt, 4);
  return TRUE;
}

BOOL Vpd_ReadBytes(VpdFile* file, DWORD offset, DWORD count, void* dest) {
  if (!file || (!dest && count)) return FALSE;
  if (count == 0) return TRUE;
  return ReadZeroFilled(file, dest, count, offset) >= 0 ? TRUE : FALSE;
}

BOOL Vpd_ReadDword(VpdFile* file, DWORD offset, DWORD* dest) {
  return Vpd_ReadBytes(file, offset, sizeof(DWORD), dest);
}

BOOL Vpd_ReadText(VpdFile* file, DWORD offset, char* dest, size_t capacity, VpdTextFit fit) {
  if (!file || !dest || capacity == 0) return FALSE;
  char buffer[kVpdMaxText];
  const char* text = buffer;
  size_t length = 0;
  if (file->image) {
    // Straight from the image: the end of the file ends the text as a NUL would.
    const size_t remain = ImageRemain(file, offset, kVpdMaxText);
    if (remain) {
      text = reinterpret_cast<const char*>(ImageBytes(file)) + offset;
      const void* nul = std::memchr(text, 0, remain);  // the image holds all `remain` bytes
      length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : remain;
    }
  } else {
    // Read in one go: bytes past the end of the file stay 0 and so end the text there.
    if (ReadZeroFilled(file, buffer, sizeof buffer, offset) < 0) return FALSE;
    length = win::StrLenBounded(buffer, sizeof buffer);
  }
  if (length == kVpdMaxText) return FALSE;
  if (length >= capacity) {
    if (fit == VpdTextFit::Refuse) return FALSE;
    length = capacity - 1;
  }
  CopyShort(dest, text, length);
  dest[length] = 0;
  return TRUE;
}

BOOL Vpd_ReadWideText(VpdFile* file, DWORD offset, char16_t* dest, size_t capacity, VpdTextFit fit) {
  if (!file || !dest || capacity == 0) return FALSE;
  if (file->image) return ReadImageWideText(file, offset, reinterpret_cast<BYTE*>(dest), capacity, fit);
  char16_t buffer[kVpdMaxText];
  if (ReadZeroFilled(file, buffer, sizeof buffer, offset) < 0) return FALSE;
  size_t length = win::StrLenBounded(buffer, kVpdMaxText);
  if (length == 0 || length == kVpdMaxText) return FALSE;
  if (length >= capacity) {
    if (fit == VpdTextFit::Refuse) return FALSE;
    length = capacity - 1;
  }
  std::memcpy(dest, buffer, length * sizeof(char16_t));
  dest[length] = 0;
  return TRUE;
}

BOOL Vpd_ReadSectionTitle(VpdFile* file, const char* name, char* dest, size_t destSize) {
  if (!dest || destSize == 0) return FALSE;
  std::memset(dest, 0, destSize);
  VpdSectionEntry entry;
  VpdSectionHeader header;
  if (!Vpd_OpenSection(file, name, &entry, &header)) return FALSE;
  VpdStringRecord title;
  if (!Vpd_ReadStringRecord(file, header.titleOffset, &title)) return FALSE;
  char key[128] = {};
  if (!Vpd_ReadText(file, title.keyOffset, key, sizeof key)) return FALSE;
  size_t length = win::StrLenBounded(key, sizeof key);
  if (length + 1 >= destSize) return FALSE;
  std::memcpy(dest, key, length);
  return TRUE;
}

DWORD Vpd_FileSize(const VpdFile* file) { return file ? file->imageSize : 0; }

DWORD Vpd_BoundCount(const VpdFile* file, DWORD base, DWORD stride, DWORD count) {
  DWORD size = Vpd_FileSize(file);
  if (stride == 0 || base >= size) return 0;
  DWORD fit = (size - base) / stride;
  return count < fit ? count : fit;
}

bool Vpd_ElementOffset(const VpdFile* file, DWORD base, DWORD stride, DWORD index, DWORD* out) {
  DWORD at = 0;
  if (!win::CheckedMulAdd(stride, index, base, &at) || at >= Vpd_FileSize(file)) return false;
  if (out) *out = at;
  return true;
}

bool Vpd_OpenSection(VpdFile* file, const char* name, VpdSectionEntry* entry, VpdSectionHeader* header) {
  DWORD at = Vpd_FindSection(file, name);
  if (!Vpd_ReadEntry(file, at, entry)) return false;
  return Vpd_ReadSectionHeader(file, at + kVpdEntrySize, header) != FALSE;
}

int32_t Txt_ParseInt(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t value = 0;  // unsigned: the 32-bit wrap is the defined result
  for (; IsDigit(*text); ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t Vpd_ParseNumberInText(const char* text) {
  if (!text) return 0;
  while (*text && !IsDigit(*text)) ++text;
  return *text ? Txt_ParseInt(text) : 0;
}

void Vpd_ParseTwoNumbers(const char* text, WORD* first, WORD* second) {
  if (!text) return;
  WORD* targets[2] = {first, second};
  int run = 0;
  while (*text && run < 2) {
    if (!IsDigit(*text)) {
      ++text;
      continue;
    }
    uint32_t value = 0;
    for (; IsDigit(*text); ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
    if (targets[run]) *targets[run] = static_cast<WORD>(value);
    ++run;
  }
}

bool Vpd_OpenSectionHeader(VpdFile* file, const char* name, VpdSectionHeader* header) {
  const DWORD at = Vpd_FindSection(file, name);
  if (at == 0 || !header) return false;
  return Vpd_ReadSectionHeader(file, at + kVpdEntrySize, header) != FALSE;
}

// --- Reads in place ------------------------------------------------------------------------------

DWORD Vpd_U32At(VpdFile* file, DWORD offset) {
  DWORD value = 0;
  if (!file || !file->image) {
    Vpd_ReadDword(file, offset, &value);
  } else if (const size_t n = ImageRemain(file, offset, sizeof value); n == sizeof value) {
    std::memcpy(&value, ImageBytes(file) + offset, sizeof value);
  } else if (n) {
    std::memcpy(&value, ImageBytes(file) + offset, n);
  }
  return value;
}

const BYTE* Vpd_RecordAt(VpdFile* file, DWORD offset, DWORD size, BYTE* buffer) {
  if (!file) {
    std::memset(buffer, 0, size);
    return nullptr;
  }
  if (file->image && ImageRemain(file, offset, size) == size) return ImageBytes(file) + offset;
  return ReadZeroFilled(file, buffer, size, offset) < 0 ? nullptr : buffer;
}

BOOL Vpd_ReadWideTextToField(VpdFile* file, DWORD offset, BYTE* field, size_t capacity) {
  if (!file || !field || capacity == 0) return FALSE;
  if (!file->image) {
    // Texts are shorter than kVpdMaxText units, so a larger field cuts nothing more.
    char16_t text[kVpdMaxText];
    if (!Vpd_ReadWideText(file, offset, text, capacity < kVpdMaxText ? capacity : kVpdMaxText)) return FALSE;
    std::memcpy(field, text, (win::StrLenBounded(text, kVpdMaxText) + 1) * sizeof(char16_t));
    return TRUE;
  }
  return ReadImageWideText(file, offset, field, capacity, VpdTextFit::Cut);
}
