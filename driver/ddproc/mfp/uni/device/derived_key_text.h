// The key text derived from a queue's printer data "InitDataBackup": 20 uppercase hexadecimal
// digits, digit pair i being (byte i + byte size-1-i) mod 256 of the value. It is built once per
// process, the first time a queue with a long enough value is asked, and then serves every
// queue of the process, whichever printer is asked. It is a secret: never logged or shown.
//
// "size" is the size that the printer-data read returned: the sum pairs the i-th byte from the
// start with the i-th byte from the end of the value as read. The value must have at least 42
// bytes; the size is rounded down to an even number only for that check.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>

// The printer-data read, with the contract of GetPrinterDataW: a size of 0 asks for the needed
// size in *needed; the result is a Win32 error code.
using PrinterDataReader = DWORD(WINAPI*)(HANDLE printer, LPCWSTR name, DWORD* type, BYTE* data,
                                         DWORD size, DWORD* needed);

// Sets the printer-data read the derivation uses; null (the default) is the spooler's
// GetPrinterDataW. Tests install a fake.
void Cry_SetPrinterDataReader(PrinterDataReader reader);

// Builds the text from a value of `size` bytes into out[21] (NUL-terminated); false, nothing
// written, when the value is too short.
bool Cry_DeriveKeyText(const uint8_t* value, uint32_t size, char out[21]);

// The derived key text, or null: null whenever the configured key id is not 0, and while no
// queue asked had a value of at least 42 bytes (a later call then tries again).
const char* Cry_GetDerivedKeyText(HANDLE printer);

// Forgets and wipes the derived text (at detach).
void Cry_ForgetDerivedKeyText();
