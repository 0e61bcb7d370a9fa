// The print server's ports as the spooler stand-in keeps them, for the tool and the tests that
// set up a machine: a port has a name, the monitor that serves it, a description and its
// PORT_TYPE_* bits, and its transceiver answers XcvDataW data names with the texts set here.
// A job that ends on a port of the "USB Monitor" goes to the printer's port side: the module
// named by the layer's setting PORTSIDE (an absolute path), loaded once, whose export
// PortSide_ReceiveJob gets the job's bytes; a job it took is printed and leaves the queue.
#pragma once

#include <win/types.h>

#include <string>

namespace plat {

// Adds or replaces a port (name at most 1023 characters, monitor and description at most 259).
PLATAPI DWORD AddPort(const std::u16string& name, const std::u16string& monitor, DWORD type,
                      const std::u16string& description);
// Removes a port with its transceiver answers; ERROR_UNKNOWN_PORT when there is none.
PLATAPI DWORD DeletePort(const std::u16string& name);
// Sets (or, for an empty text, removes) what the port's transceiver answers for `dataName`.
PLATAPI DWORD SetTransceiverAnswer(const std::u16string& port, const std::u16string& dataName,
                                   const std::u16string& text);

// XcvDataW on a transceiver handle (OpenPrinterW of "[\\server\],XcvPort <port>"): TRUE when the
// call reached the port, its own result in *status. An answer the port has: its UTF-16 text
// with the terminator; a short or no output buffer gives status ERROR_INSUFFICIENT_BUFFER and
// the size in *needed. A data name the port does not answer: status ERROR_INVALID_PARAMETER and
// a needed size of 0. The WINSPOOL.DRV stand-in of the system folder exports it as XcvDataW.
PLATAPI BOOL WINAPI XcvData(HANDLE transceiver, LPCWSTR dataName, const BYTE* input, DWORD inputSize, BYTE* output,
                            DWORD outputSize, DWORD* needed, DWORD* status);

// The entry the port side exports, as the spooler calls it.
using PortSideReceiveJobFn = BOOL(WINAPI*)(LPCWSTR queue, LPCWSTR port, DWORD jobId, const BYTE* data, DWORD size);

}  // namespace plat
