// Global blocks locked for their whole life, as the library keeps its lists: movable and
// zero-filled, handed out as the locked pointer, and freed through that pointer.
#pragma once

#include <win/types.h>

// A zero-filled movable block of `bytes`, locked; null when it cannot be had.
void* Mem_AllocLocked(DWORD bytes);
// Unlocks and frees a block of Mem_AllocLocked; null is ignored.
void Mem_FreeLocked(void* p);
