// The Tessera library interface: VLDRNETC.DLL, the driver's sibling library that speaks the
// Tessera device web-service API, as VLDRPROC calls it. All entry points are __stdcall. Every call
// returns a result code: 0 is success, 4 a device error whose text TSRAGetErrorDetail gives (valid
// only until the library's next call), anything else a failure without detail. "handle" is the
// access handle of TSRAAccessInit (0 = none).
#pragma once

#include <win/types.h>

using TsraConfigurationCheckFn = LONG(WINAPI*)(double apiVersion, double constant, const char* address, void* record);
using TsraAccessWarmUpFn = LONG(WINAPI*)();
using TsraAccessInitFn = DWORD(WINAPI*)(double apiVersion, DWORD zero1, DWORD zero2, const char* address, WORD port,
                                        BYTE secure);
using TsraHandleFn = LONG(WINAPI*)(DWORD handle);
using TsraGetErrorDetailFn = const char*(WINAPI*)(DWORD handle);
using TsraRecordFn = LONG(WINAPI*)(DWORD handle, void* record);
using TsraLoginFn = LONG(WINAPI*)(DWORD handle, const void* request, const void* credential, DWORD length);
using TsraRecordSizeFn = LONG(WINAPI*)(DWORD handle, void* record, DWORD size);
using TsraKindRecordFn = LONG(WINAPI*)(DWORD handle, DWORD kind, void* record);
using TsraValueKindRecordFn = LONG(WINAPI*)(DWORD handle, DWORD value, DWORD kind, void* record);
using TsraFileInfoFn = LONG(WINAPI*)(DWORD handle, DWORD kind, const void* fileRequest, void* record);
using TsraFileInfoForDriverFn = LONG(WINAPI*)(DWORD handle, DWORD value, DWORD kind, const void* fileRequest,
                                              void* record);
using TsraMiddleServerFn = LONG(WINAPI*)(DWORD handle, const char* language, void* record);
using TsraSingleSignOnFn = LONG(WINAPI*)(DWORD handle, void* first, void* second, void* third);
// Wakes a sleeping device; the argument is the device's address.
using TsraWakeUpDeviceFn = LONG(WINAPI*)(const char* address);
// The names that must be exported but are never called.
using TsraUnusedFn = FARPROC;

constexpr LONG kTsraSuccess = 0;
constexpr LONG kTsraDeviceError = 4;
// What a wrapper that may be reached without a bound library answers then: a failure without detail.
constexpr LONG kTsraNotBound = 2;
// The second argument of every configuration check.
constexpr double kTsraConfigurationConstant = 50.09;
// The kinds of the permanent-setting and file-information calls.
constexpr DWORD kTsraPermanentSettingKind = 5;
constexpr DWORD kTsraFileInfoKind = 9;

constexpr DWORD kTsraConfigurationBytes = 344;
constexpr DWORD kTsraAuthCapabilityBytes = 808;

// The configuration record of TSRAConfigurationCheck.
constexpr DWORD kTsraConfigPort = 0;      // u16
constexpr DWORD kTsraConfigSecure = 2;    // u8
constexpr DWORD kTsraConfigRefused = 3;   // u8: non-zero, the device is not usable
constexpr DWORD kTsraConfigSettings = 20;   // 16 u32
constexpr DWORD kTsraConfigSettings2 = 84;  // 64 u32
// What the driver reads of the two settings blocks: the first holds the device's single-sign-on
// service as a text (empty: the device offers no single sign-on), the second the host name the
// device authenticates against. Neither need hold a terminator within its block.
constexpr DWORD kTsraConfigSsoServiceBytes = 16 * 4;
constexpr DWORD kTsraConfigHostNameBytes = 64 * 4;

// The authentication-capability record (text form).
constexpr DWORD kTsraAuthPlace = 16;        // char[32]
constexpr DWORD kTsraAuthAccountTrack = 770;  // char[32]
constexpr DWORD kTsraAuthTextBytes = 32;
constexpr DWORD kTsraAuthPublicUser = 802;  // u8: 1 = public users allowed

// TSRAGetSingleSignOnInfo(handle, token, reply, replySize): the client's first Kerberos token in,
// the device's answer out. `token` is the token buffer: u16 capacity of its text, then the
// token's Base64 text (NUL-terminated within the capacity). `reply` is the reply buffer: u32
// security-context id, then the device's reply token and its sealed message, each a Base64 text
// in a field of its own (NUL-terminated within the field). `replySize` points at the reply
// buffer's size in bytes. The result is 0 when the device accepted the token.
constexpr DWORD kTsraSsoTextBytes = 24000;
constexpr DWORD kTsraSsoTokenBufferBytes = 2 + kTsraSsoTextBytes;         // 24002
constexpr DWORD kTsraSsoReplyContextId = 0;                             // u32
constexpr DWORD kTsraSsoReplyToken = 4;                                 // char[24000]
constexpr DWORD kTsraSsoReplySealed = kTsraSsoReplyToken + kTsraSsoTextBytes;  // char[24000]
constexpr DWORD kTsraSsoReplyBufferBytes = kTsraSsoReplySealed + kTsraSsoTextBytes;  // 48004
static_assert(kTsraSsoTokenBufferBytes == 24002 && kTsraSsoReplyBufferBytes == 48004);
