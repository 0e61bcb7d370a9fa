// The process-wide message-text buffer's handle.
#include "message_buffer.h"

#include <win/memory.h>

namespace {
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
