// The message-text buffer: one movable, zero-filled global block of 1000 slots of 290 UTF-16
// units. Slot N holds the text of the model data's "MessageStr" entry whose key is N; a slot that
// no entry fills reads as an empty text. Allocated at attach, freed at detach.
#pragma once

#include <win/types.h>

constexpr DWORD kMessageSlotCount = 1000;
constexpr DWORD kMessageSlotLength = 290;  // UTF-16 units per slot, NUL included
constexpr DWORD kMessageBufferBytes = kMessageSlotCount * kMessageSlotLength * sizeof(char16_t);
static_assert(kMessageBufferBytes == 580000);

// Allocates the buffer, keeps its handle and returns it (null when the allocation fails).
HGLOBAL Msg_AllocBuffer();
// Frees the buffer and clears the handle.
void Msg_FreeBuffer();
// The buffer's handle, or null.
HGLOBAL Msg_GetBuffer();

// Copies slot `slot` into `buffer` (capacity units, NUL included): the buffer is zeroed, at most
// capacity − 1 units are taken, and every backslash followed by 'n' becomes a blank and a line
// feed, so the text keeps its length. Nothing is written for a null buffer or a zero capacity;
// the buffer stays empty for a slot past the last one or when the buffer cannot be locked.
void Msg_GetText(DWORD slot, char16_t* buffer, DWORD capacity);
