// ReadFontFile: the plain file read whole, or the collection face rebuilt table by table.
#include "font_file.h"

#include "hresults.h"

#include <win/gdi.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace xpswmk {
namespace {

constexpr DWORD kCollectionTag = 0x66637474;  // 'ttcf' with its first character in the low byte
constexpr size_t kOffsetTableSize = 12;
constexpr size_t kTableRecordSize = 16;
constexpr size_t kRecordTag = 0, kRecordOffset = 8, kRecordLength = 12;

unsigned Be16(const BYTE* p) { return (unsigned{p[0]} << 8) | p[1]; }
DWORD Be32(const BYTE* p) { return (DWORD{p[0]} << 24) | (DWORD{p[1]} << 16) | (DWORD{p[2]} << 8) | p[3]; }
void PutBe32(BYTE* p, DWORD v) {
  p[0] = static_cast<BYTE>(v >> 24);
  p[1] = static_cast<BYTE>(v >> 16);
  p[2] = static_cast<BYTE>(v >> 8);
  p[3] = static_cast<BYTE>(v);
}

// Reads exactly size bytes; a short read or a failure answers the last error.
HRESULT ReadExactly(const FontDataReader& read, DWORD table, DWORD offset, BYTE* buffer, DWORD size) {
  DWORD got = read(table, offset, buffer, size);
  if (got == GDI_ERROR || got != size) return LastErrorResult();
  return S_OK;
}

HRESULT ReadPlain(const FontDataReader& read, std::vector<BYTE>* file) {
  DWORD size = read(0, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return LastErrorResult();
  file->resize(size);
  return ReadExactly(read, 0, 0, file->data(), size);
}

HRESULT RebuildFromCollection(const FontDataReader& read, std::vector<BYTE>* file) {
  BYTE head[kOffsetTableSize];
  if (HRESULT hr = ReadExactly(read, 0, 0, head, sizeof head); FAILED(hr)) return hr;
  size_t tables = Be16(head + 4);
  size_t headerSize = kOffsetTableSize + kTableRecordSize * tables;
  std::vector<BYTE> header(headerSize);
  if (HRESULT hr = ReadExactly(read, 0, 0, header.data(), static_cast<DWORD>(headerSize)); FAILED(hr)) return hr;
  file->assign(header.begin(), header.end());
  for (size_t i = 0; i < tables; ++i) {
    BYTE* record = file->data() + kOffsetTableSize + kTableRecordSize * i;
    DWORD length = Be32(record + kRecordLength);
    const BYTE* tag = record + kRecordTag;
    DWORD table = DWORD{tag[0]} | (DWORD{tag[1]} << 8) | (DWORD{tag[2]} << 16) | (DWORD{tag[3]} << 24);
    // A record may not claim more bytes than its table holds (nor grow the file past 4 GB).
    if (length > 0) {
      DWORD available = read(table, 0, nullptr, 0);
      if (available == GDI_ERROR) return LastErrorResult();
      if (available < length) return E_FAIL;
    }
    // Every table but the first starts on a 4-byte boundary behind the one before.
    if (i > 0) file->resize((file->size() + 3) & ~size_t{3}, 0);
    if (file->size() > 0xFFFFFFFFu - length) return E_FAIL;
    size_t at = file->size();
    file->resize(at + length);
    record = file->data() + kOffsetTableSize + kTableRecordSize * i;
    PutBe32(record + kRecordOffset, static_cast<DWORD>(at));
    if (length > 0) {
      if (HRESULT hr = ReadExactly(read, table, 0, file->data() + at, length); FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

}  // namespace

HRESULT ReadFontFile(const FontDataReader& read, std::vector<BYTE>* file) {
  try {
    file->clear();
    BYTE tag[4];
    DWORD got = read(kCollectionTag, 0, tag, sizeof tag);
    HRESULT hr;
    if (got == GDI_ERROR) {
      hr = ReadPlain(read, file);
    } else if (got == sizeof tag && std::memcmp(tag, "ttcf", 4) == 0) {
      hr = RebuildFromCollection(read, file);
    } else {
      hr = E_FAIL;
    }
    if (FAILED(hr)) file->clear();
    return hr;
  } catch (const std::bad_alloc&) {
    file->clear();
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    file->clear();
    return E_OUTOFMEMORY;
  }
}

}  // namespace xpswmk
