// The print spooler: print queues, their printer data, drivers and forms.
//
// Queues live in the machine hive of the registry under
// SYSTEM\CurrentControlSet\Control\Print\Printers\<queue>, printer data in the queue's
// PrinterDriverData subkey, added forms under SYSTEM\CurrentControlSet\Control\Print\Forms; every
// process on the machine sees the same queues. A queue name is a local name (no '\' or ',') or a
// connection to a queue shared by another print server, "\\server\queue"; names compare without
// regard to case. Print jobs are kept with their queue (a Jobs subkey, one key per job id), and
// the raw bytes of a job land in a spool file under the layer's root folder (plat/spool_files.h
// says where), for a test or a port stand-in to read. Ports, their monitors and type bits and
// their transceivers are the stand-in's own (plat/ports.h); OpenPrinterW of
// "[\\server\],XcvPort <port>" opens a port's transceiver, which only XcvDataW and ClosePrinter
// take.
//
// Functions that return BOOL report failures through SetLastError; the printer data functions
// return the Win32 code. The information levels follow the two-call pattern: a short buffer
// fails with ERROR_INSUFFICIENT_BUFFER (printer data: ERROR_MORE_DATA) and the needed size.
// Strings of a returned record are placed in the caller's buffer after the records.
#pragma once

#include <win/devmode.h>
#include <win/types.h>

#ifndef ERROR_INVALID_LEVEL
#define ERROR_INVALID_LEVEL 124L
#endif
#ifndef ERROR_UNKNOWN_PORT
#define ERROR_UNKNOWN_PORT 1796L
#endif
#ifndef ERROR_INVALID_ENVIRONMENT
#define ERROR_INVALID_ENVIRONMENT 1805L
#endif
#ifndef ERROR_PRINT_CANCELLED
#define ERROR_PRINT_CANCELLED 63L
#endif
#ifndef ERROR_INVALID_DATATYPE
#define ERROR_INVALID_DATATYPE 1804L
#endif
#ifndef ERROR_SPL_NO_STARTDOC
#define ERROR_SPL_NO_STARTDOC 3003L
#endif

using SIZEL = SIZE;
using RECTL = RECT;

#define PRINTER_ACCESS_ADMINISTER 0x00000004u
#define PRINTER_ACCESS_USE 0x00000008u
#define PRINTER_ALL_ACCESS 0x000F000Cu
#define SERVER_ACCESS_ADMINISTER 0x00000001u
#define SERVER_ACCESS_ENUMERATE 0x00000002u
#define SERVER_ALL_ACCESS 0x000F0003u

#define PRINTER_ENUM_DEFAULT 0x00000001u
#define PRINTER_ENUM_LOCAL 0x00000002u
#define PRINTER_ENUM_CONNECTIONS 0x00000004u
#define PRINTER_ENUM_NAME 0x00000008u
#define PRINTER_ENUM_ICON8 0x00800000u

#define PRINTER_ATTRIBUTE_QUEUED 0x00000001u
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002u
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004u
#define PRINTER_ATTRIBUTE_SHARED 0x00000008u
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010u
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020u
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040u
#define PRINTER_ATTRIBUTE_WORK_OFFLINE 0x00000400u
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800u

#define PRINTER_STATUS_PAUSED 0x00000001u
#define PRINTER_STATUS_ERROR 0x00000002u
#define PRINTER_STATUS_OFFLINE 0x00000080u

#define PRINTER_CONTROL_PAUSE 1u
#define PRINTER_CONTROL_RESUME 2u
#define PRINTER_CONTROL_PURGE 3u
#define PRINTER_CONTROL_SET_STATUS 4u

#define PORT_TYPE_WRITE 0x0001u
#define PORT_TYPE_READ 0x0002u
#define PORT_TYPE_REDIRECTED 0x0004u
#define PORT_TYPE_NET_ATTACHED 0x0008u

#define FORM_USER 0x00000000u
#define FORM_BUILTIN 0x00000001u
#define FORM_PRINTER 0x00000002u

#define JOB_CONTROL_PAUSE 1u
#define JOB_CONTROL_RESUME 2u
#define JOB_CONTROL_CANCEL 3u
#define JOB_CONTROL_RESTART 4u
#define JOB_CONTROL_DELETE 5u
#define JOB_CONTROL_SENT_TO_PRINTER 6u
#define JOB_CONTROL_LAST_PAGE_EJECTED 7u
#define JOB_CONTROL_RETAIN 8u
#define JOB_CONTROL_RELEASE 9u

#define JOB_STATUS_PAUSED 0x00000001u
#define JOB_STATUS_ERROR 0x00000002u
#define JOB_STATUS_DELETING 0x00000004u
#define JOB_STATUS_SPOOLING 0x00000008u
#define JOB_STATUS_PRINTING 0x00000010u
#define JOB_STATUS_PRINTED 0x00000080u

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  DEVMODEW* pDevMode;
  DWORD DesiredAccess;
};
using LPPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;

struct PRINTER_INFO_1W {
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
};

struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  DEVMODEW* pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

struct PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  DWORD Attributes;
};

struct PRINTER_INFO_5W {
  LPWSTR pPrinterName;
  LPWSTR pPortName;
  DWORD Attributes;
  DWORD DeviceNotSelectedTimeout;
  DWORD TransmissionRetryTimeout;
};

struct PORT_INFO_1W {
  LPWSTR pName;
};

struct PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};
static_assert(sizeof(PORT_INFO_1W) == 4 && sizeof(PORT_INFO_2W) == 20 && offsetof(PORT_INFO_2W, fPortType) == 12);

struct DRIVER_INFO_1W {
  LPWSTR pName;
};

struct FORM_INFO_1W {
  DWORD Flags;
  LPWSTR pName;
  SIZEL Size;          // thousandths of a millimetre
  RECTL ImageableArea;
};

struct DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
};

struct JOB_INFO_1W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;  // 1 for the first job of the queue
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;  // UTC
};

static_assert(sizeof(DOC_INFO_1W) == 12 && offsetof(DOC_INFO_1W, pDatatype) == 8);
static_assert(sizeof(JOB_INFO_1W) == 64 && offsetof(JOB_INFO_1W, pDocument) == 16 &&
              offsetof(JOB_INFO_1W, Status) == 28 && offsetof(JOB_INFO_1W, TotalPages) == 40 &&
              offsetof(JOB_INFO_1W, Submitted) == 48);
static_assert(sizeof(PRINTER_DEFAULTSW) == 12 && sizeof(PRINTER_INFO_1W) == 16 &&
              sizeof(PRINTER_INFO_2W) == 84 && sizeof(PRINTER_INFO_4W) == 12 &&
              sizeof(PRINTER_INFO_5W) == 20 && sizeof(DRIVER_INFO_1W) == 4 &&
              sizeof(FORM_INFO_1W) == 32);
static_assert(offsetof(PRINTER_INFO_2W, pDevMode) == 28 && offsetof(PRINTER_INFO_2W, Attributes) == 52 &&
              offsetof(PRINTER_INFO_2W, Status) == 72 && offsetof(FORM_INFO_1W, Size) == 8 &&
              offsetof(FORM_INFO_1W, ImageableArea) == 16);

extern "C" {
// A queue by name, or the local print server for a null or empty name. The access defaults to
// PRINTER_ACCESS_USE (SERVER_ACCESS_ENUMERATE for the server); an unknown queue fails with
// ERROR_INVALID_PRINTER_NAME.
PLATAPI BOOL WINAPI OpenPrinterW(LPCWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
// Closing a handle that is not open fails with ERROR_INVALID_HANDLE.
PLATAPI BOOL WINAPI ClosePrinter(HANDLE printer);
// Levels 1, 2, 4 and 5.
PLATAPI BOOL WINAPI GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
PLATAPI BOOL WINAPI EnumPrintersW(DWORD flags, LPCWSTR name, DWORD level, LPBYTE buffer, DWORD size,
                                  LPDWORD needed, LPDWORD returned);
// Adds a queue on the local server from a level-2 record (name, driver and port required); the
// handle has PRINTER_ALL_ACCESS. An existing name fails with ERROR_PRINTER_ALREADY_EXISTS.
PLATAPI HANDLE WINAPI AddPrinterW(LPCWSTR serverName, DWORD level, LPBYTE printer);
// Deletes the handle's queue with its printer data and jobs (needs DELETE access); close the
// handle after.
PLATAPI BOOL WINAPI DeletePrinter(HANDLE printer);
// Level 0: PRINTER_CONTROL_PAUSE and _RESUME set and clear PRINTER_STATUS_PAUSED,
// PRINTER_CONTROL_SET_STATUS sets the whole status (the DWORD that `printer` points to),
// PRINTER_CONTROL_PURGE removes the queue's jobs. Level 2: the record's port, comment, location
// and attributes (PRINTER_ATTRIBUTE_LOCAL and _NETWORK are the spooler's own) replace the
// queue's; the name and driver must be the queue's. Needs PRINTER_ACCESS_ADMINISTER.
PLATAPI BOOL WINAPI SetPrinterW(HANDLE printer, DWORD level, LPBYTE info, DWORD command);
// The ports of the local server (null or empty name) at level 1 or 2, in the order of their names.
PLATAPI BOOL WINAPI EnumPortsW(LPCWSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                               LPDWORD returned);
// Level 1 for the environment of this platform ("Windows NT x86", also given by null).
PLATAPI BOOL WINAPI GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer,
                                      DWORD size, LPDWORD needed);

// Printer data of a queue. A missing value is ERROR_FILE_NOT_FOUND; a short (or no) buffer gives
// ERROR_MORE_DATA with the needed size. Setting and deleting need PRINTER_ACCESS_ADMINISTER.
PLATAPI DWORD WINAPI GetPrinterDataW(HANDLE printer, LPCWSTR valueName, LPDWORD type, LPBYTE data,
                                     DWORD size, LPDWORD needed);
PLATAPI DWORD WINAPI SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data,
                                     DWORD size);
PLATAPI DWORD WINAPI DeletePrinterDataW(HANDLE printer, LPCWSTR valueName);
// The value at an index (ERROR_NO_MORE_ITEMS past the end); sizes in bytes, the name's with its
// terminator; a short name or data buffer gives ERROR_MORE_DATA with both needed sizes.
PLATAPI DWORD WINAPI EnumPrinterDataW(HANDLE printer, DWORD index, LPWSTR valueName, DWORD nameSize,
                                      LPDWORD nameNeeded, LPDWORD type, LPBYTE data, DWORD dataSize,
                                      LPDWORD dataNeeded);

// Forms of the server, through a queue or server handle: the built-in forms, then the added ones
// in the order they were added. Adding and deleting need administer access.
PLATAPI BOOL WINAPI EnumFormsW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                               LPDWORD returned);
PLATAPI BOOL WINAPI AddFormW(HANDLE printer, DWORD level, LPBYTE form);
PLATAPI BOOL WINAPI DeleteFormW(HANDLE printer, LPCWSTR formName);

// Print jobs. A document is started on a queue handle (PRINTER_ACCESS_USE or administer access):
// StartDocPrinterW (level 1; the datatype null, "RAW" or "XPS_PASS"; an output file is not offered,
// ERROR_NOT_SUPPORTED) makes a job of the thread's user with the queue's next id and returns the
// id (0 on failure; ERROR_INVALID_PRINTER_STATE while the handle has a document open).
// WritePrinter appends the bytes to the job's spool file, StartPagePrinter/EndPagePrinter count
// its pages, EndDocPrinter ends the spooling; the job then stays in the queue until deleted, or
// until the port side of a USB port took it (plat/ports.h).
// Without a started document these fail with ERROR_SPL_NO_STARTDOC; writing to a job deleted
// meanwhile fails with ERROR_PRINT_CANCELLED. Closing a handle ends its open document.
PLATAPI DWORD WINAPI StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE docInfo);
PLATAPI BOOL WINAPI StartPagePrinter(HANDLE printer);
PLATAPI BOOL WINAPI EndPagePrinter(HANDLE printer);
PLATAPI BOOL WINAPI WritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written);
PLATAPI BOOL WINAPI EndDocPrinter(HANDLE printer);
// Level 0 with JOB_CONTROL_DELETE or JOB_CONTROL_CANCEL: the job and its spool file are removed.
// Only the job's owner (the thread's user, impersonated or not) or a handle with
// PRINTER_ACCESS_ADMINISTER may do so (else ERROR_ACCESS_DENIED). An unknown job id or command
// gives ERROR_INVALID_PARAMETER, the other commands ERROR_NOT_SUPPORTED, another level
// ERROR_INVALID_LEVEL.
PLATAPI BOOL WINAPI SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command);
// Level 1: the jobs of the queue in the order of their ids, from the index firstJob (0 = the
// first), at most count of them; the two-call size pattern.
PLATAPI BOOL WINAPI EnumJobsW(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer,
                              DWORD size, LPDWORD needed, LPDWORD returned);
}

// XcvDataW as callers resolve it from WINSPOOL.DRV (the layer's entry is plat::XcvData).
using XcvDataWFn = BOOL(WINAPI*)(HANDLE transceiver, LPCWSTR dataName, BYTE* input, DWORD inputSize, BYTE* output,
                                 DWORD outputSize, DWORD* needed, DWORD* status);
