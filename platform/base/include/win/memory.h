// Global, local and virtual memory blocks.
//
// Blocks are tracked in a table: a handle that is not a live block is refused with
// ERROR_INVALID_HANDLE instead of being dereferenced. Sizes are checked for overflow, and tests can
// make the n-th allocation fail (platform/testing).
#pragma once

#include <win/types.h>

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000u
#define LMEM_MOVEABLE 0x0002u
#define LMEM_ZEROINIT 0x0040u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

#define MEM_COMMIT 0x00001000u
#define MEM_RESERVE 0x00002000u
#define MEM_RELEASE 0x00008000u
#define PAGE_READWRITE 0x04u

extern "C" {
PLATAPI HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
PLATAPI HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
PLATAPI LPVOID WINAPI GlobalLock(HGLOBAL mem);
PLATAPI BOOL WINAPI GlobalUnlock(HGLOBAL mem);
PLATAPI HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
PLATAPI SIZE_T WINAPI GlobalSize(HGLOBAL mem);
PLATAPI HGLOBAL WINAPI GlobalHandle(LPCVOID mem);
PLATAPI HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
PLATAPI HLOCAL WINAPI LocalFree(HLOCAL mem);
PLATAPI LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD protect);
PLATAPI BOOL WINAPI VirtualFree(LPVOID address, SIZE_T bytes, DWORD type);
}

namespace win {
// Number of live global, local and virtual blocks (for leak checks in tests).
PLATAPI size_t LiveBlockCount();
// Their total size in bytes (what a module holds, seen from outside it).
PLATAPI uint64_t LiveBlockBytes();
// The size of the largest live block (0 when none).
PLATAPI uint64_t LargestLiveBlockBytes();
// Overflow-checked products for sizes taken from outside input: false when a * b (+ c) does not
// fit in 32 bits.
PLATAPI bool CheckedMul(uint32_t a, uint32_t b, uint32_t* out);
PLATAPI bool CheckedMulAdd(uint32_t a, uint32_t b, uint32_t c, uint32_t* out);
}  // namespace win
