// The print-start report of vldrinspect (--print-start QUEUE): the back ends of VLDRPROC.DLL as
// the driver's modules call them, in one conversation over the library's default device settings
// with automatic acquisition on and an encrypted job: the authentication capability, the
// credential check, the job key alone, the printer event and the property sheets, with the
// option changes, the results, the "EncryptionKey" setting, the length of the enciphered key
// (never the key) and the progress window as the window layer saw it.
#pragma once

#include <win/types.h>

#include <string>

// 0 when every call answered as a reachable printer does.
int PrintPrintStartReport(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue);
