// The process-wide message-text buffer's handle.
#include "message_buffer.h"

#include <win/memory.h>

#include <algorithm>

namespace {
// Owns one movable global block of message texts and copies single texts out of it. The handle is
// kept here between Msg_AllocBuffer and Msg_FreeBuffer, and Msg_GetText locks the block only while
// it copies.
HGLOBAL g_messageBuffer = nullptr;
}  // namespace

HGLOBAL Msg_AllocBuffer() {
  g_messageBuffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kMessageBufferBytes);
  return g_messageBuffer;
}

void Msg_FreeBuffer() {
  if (g_messageBuffer) GlobalFree(g_messageBuffer);
  g_messageBuffer = nullptr;
}

HGLOBAL Msg_GetBuffer() { return g_messageBuffer; }

void Msg_GetText(DWORD slot, char16_t* buffer, DWORD capacity) {
  if (!buffer || capacity == 0) return;
  std::fill(buffer, buffer + capacity, u'\0');
  if (slot >= kMessageSlotCount || !g_messageBuffer) return;
  const auto* texts = static_cast<const char16_t*>(GlobalLock(g_messageBuffer));
  if (!texts) return;
  const char16_t* text = texts + static_cast<size_t>(slot) * kMessageSlotLength;
  // Never past the slot: its last unit is its terminator, whatever the buffer holds.
  const DWORD take = std::min(capacity - 1, kMessageSlotLength - 1);
  std::copy(text, text + take, buffer);
  GlobalUnlock(g_messageBuffer);
  // Stops at the first NUL or at the end of the copied units. The four units a, backslash, n, b
  // become a, blank, line feed, b.
  for (DWORD i = 0; i + 1 < take && buffer[i + 1]; ++i)
    if (buffer[i] == u'\\' && buffer[i + 1] == u'n') {
      buffer[i] = u' ';
      buffer[i + 1] = u'\n';
    }
}
