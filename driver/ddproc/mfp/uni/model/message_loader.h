// The message texts of the model data ("MessageStr") into the message-text buffer.
#pragma once

#include <win/types.h>

struct VpdFile;

// Fills slot N of `buffer` (slots of `slotLength` UTF-16 units, kMessageSlotCount of them) with
// the text of the record whose key holds the number N; a key without digits fills slot 0. A key
// whose number has no slot (below 0 or 1000 and above, also when its digits wrap) is skipped;
// texts are cut to the slot. 1 when the section exists, else 0.
BOOL Mdl_LoadMessages(VpdFile* file, const char* section, WCHAR* buffer, DWORD slotLength);
