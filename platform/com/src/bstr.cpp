// BSTR blocks: a DWORD byte length, the characters, and a two-byte terminator, allocated as one
// block. The BSTR points just behind the length word.
#include "allocation.h"

#include <win/bstr.h>
#include <win/text.h>

#include <atomic>
#include <cstring>

namespace {
// Goes up in AllocateBytes and down in SysFreeString; null strings are not counted.
std::atomic<size_t> g_live{0};

// A block for `bytes` bytes of content; null when the size is out of bounds or memory is short.
BSTR AllocateBytes(const void* content, UINT bytes) {
  // The overhead is taken from the bound, not added to `bytes`, because that sum could wrap where
  // size_t has 32 bits. The largest content is 0x7FFEFFFA bytes.
  if (bytes > com_impl::kMaxBlock - sizeof(DWORD) - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<BYTE*>(com_impl::AllocateBlock(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  DWORD length = bytes;
  std::memcpy(block, &length, sizeof length);
  BYTE* text = block + sizeof(DWORD);
  if (content)
    std::memcpy(text, content, bytes);
  else
    std::memset(text, 0, bytes);
  // The terminator is written byte by byte because SysAllocStringByteLen may pass an odd length,
  // which leaves it unaligned.
  text[bytes] = 0;
  text[bytes + 1] = 0;
  ++g_live;
  return reinterpret_cast<BSTR>(text);
}

BSTR AllocateChars(const OLECHAR* text, UINT length) {
  // Checked before the multiplication: 0x80000001 characters would otherwise wrap to 2 bytes.
  if (length > (com_impl::kMaxBlock - 6) / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

DWORD StoredByteLength(BSTR bstr) {
  DWORD length;
  std::memcpy(&length, reinterpret_cast<const BYTE*>(bstr) - sizeof(DWORD), sizeof length);
  return length;
}
}  // namespace

extern "C" {
BSTR WINAPI SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  size_t length = win::StrLen(text);
  // Keeps the cast below from cutting off a length that exceeds 32 bits.
  if (length > 0xFFFFFFFFu) return nullptr;
  return AllocateChars(text, static_cast<UINT>(length));
}

BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length) { return AllocateChars(text, length); }

BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length) { return AllocateBytes(bytes, length); }

INT WINAPI SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
  if (!bstr) return FALSE;
  // The new string is built before the old one is freed, so `text` may point into *bstr, and a
  // failure leaves *bstr unchanged.
  BSTR fresh = AllocateChars(text, length);
  if (!fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

INT WINAPI SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  if (!bstr) return FALSE;
  if (!text) {
    SysFreeString(*bstr);
    *bstr = nullptr;
    return TRUE;
  }
  return SysReAllocStringLen(bstr, text, static_cast<UINT>(win::StrLen(text)));
}

void WINAPI SysFreeString(BSTR bstr) {
  if (!bstr) return;
  --g_live;
  // The allocator knows the block by its start, four bytes before the characters.
  com_impl::FreeBlock(reinterpret_cast<BYTE*>(bstr) - sizeof(DWORD));
}

// An odd byte length rounds down: 5 bytes count as 2 characters.
UINT WINAPI SysStringLen(BSTR bstr) { return bstr ? StoredByteLength(bstr) / sizeof(OLECHAR) : 0; }

UINT WINAPI SysStringByteLen(BSTR bstr) { return bstr ? StoredByteLength(bstr) : 0; }
}

namespace win {
size_t LiveBstrCount() { return g_live.load(); }
}  // namespace win
