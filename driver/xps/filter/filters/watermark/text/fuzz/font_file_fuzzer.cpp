// Fuzz target: font bytes through the font-file reader: a plain file read whole, a collection
// face rebuilt into a standalone file. The bytes stand in for the face's file behind
// GetFontData, with its rules (table 0 from the face's offset table, 'ttcf' only in a
// collection, a tag from the face's table records). Reading fails cleanly, gives a plain file
// unchanged, or gives a rebuilt face whose table records all lie inside it.
#include "font_file.h"

#include <win/error.h>
#include <win/gdi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kOffsetTableSize = 12;
constexpr size_t kTableRecordSize = 16;
constexpr size_t kRecordOffset = 8, kRecordLength = 12;
constexpr DWORD kCollectionTag = 0x66637474;

unsigned Be16(const BYTE* p) { return (unsigned{p[0]} << 8) | p[1]; }
DWORD Be32(const BYTE* p) { return (DWORD{p[0]} << 24) | (DWORD{p[1]} << 16) | (DWORD{p[2]} << 8) | p[3]; }

xpswmk::FontDataReader ReaderOverBytes(const std::vector<BYTE>& file, unsigned faceIndex) {
  return [&file, faceIndex](DWORD table, DWORD offset, void* buffer, DWORD size) -> DWORD {
    auto fail = [] {
      SetLastError(ERROR_INVALID_PARAMETER);
      return GDI_ERROR;
    };
    bool collection = file.size() >= 4 && std::memcmp(file.data(), "ttcf", 4) == 0;
    size_t face = 0;
    if (collection) {
      size_t entry = 12 + 4 * static_cast<size_t>(faceIndex);
      if (file.size() < 12 || faceIndex >= Be32(file.data() + 8) || entry + 4 > file.size()) return fail();
      face = Be32(file.data() + entry);
    }
    size_t start = 0, length = 0;
    if (table == 0) {
      if (face > file.size()) return fail();
      start = face;
      length = file.size() - face;
    } else if (table == kCollectionTag) {
      if (!collection) return fail();
      length = file.size();
    } else {
      if (face + kOffsetTableSize > file.size()) return fail();
      size_t count = Be16(file.data() + face + 4);
      bool found = false;
      for (size_t i = 0; i < count && !found; ++i) {
        size_t record = face + kOffsetTableSize + kTableRecordSize * i;
        if (record + kTableRecordSize > file.size()) return fail();
        const BYTE* r = file.data() + record;
        DWORD tag = DWORD{r[0]} | (DWORD{r[1]} << 8) | (DWORD{r[2]} << 16) | (DWORD{r[3]} << 24);
        if (tag != table) continue;
        start = Be32(r + kRecordOffset);
        length = Be32(r + kRecordLength);
        if (start > file.size() || length > file.size() - start) return fail();
        found = true;
      }
      if (!found) return fail();
    }
    if (offset > length) return fail();
    size_t available = length - offset;
    if (!buffer || size == 0) return static_cast<DWORD>(available);
    size_t n = available < size ? available : size;
    std::memcpy(buffer, file.data() + start + offset, n);
    return static_cast<DWORD>(n);
  };
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<BYTE> bytes(data + 1, data + size);
  std::vector<BYTE> file;
  if (FAILED(xpswmk::ReadFontFile(ReaderOverBytes(bytes, data[0] % 4), &file))) {
    if (!file.empty()) std::abort();
    return 0;
  }
  // A plain file comes back as it is; a rebuilt collection face has every table inside it.
  bool collection = bytes.size() >= 4 && std::memcmp(bytes.data(), "ttcf", 4) == 0;
  if (!collection) {
    if (file != bytes) std::abort();
    return 0;
  }
  if (file.size() < kOffsetTableSize) std::abort();
  size_t tables = Be16(file.data() + 4);
  if (file.size() < kOffsetTableSize + kTableRecordSize * tables) std::abort();
  for (size_t i = 0; i < tables; ++i) {
    const BYTE* record = file.data() + kOffsetTableSize + kTableRecordSize * i;
    size_t offset = Be32(record + kRecordOffset), length = Be32(record + kRecordLength);
    if (offset > file.size() || length > file.size() - offset) std::abort();
  }
  return 0;
}
