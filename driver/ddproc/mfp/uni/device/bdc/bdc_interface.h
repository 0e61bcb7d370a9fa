// The Bdc library interface: VLDRBDCL.DLL, the driver's sibling bidirectional-communication
// library, as VLDRPROC calls it. Every entry point is __stdcall and returns a signed result:
// negative is failure; 1 means "buffer too small" (accepted from a list's size call, a failure
// from a filling call); 0 and other positive values are success. Device calls take the request
// block (BdcRequestBlock) first; the reply word is an in-out u32 that VLDRPROC sets to 1 and
// keeps without interpreting.
#pragma once

#include <win/types.h>

using BdcGetLibVersionFn = LONG(WINAPI*)(DWORD* reply, void* out16);
using BdcGetDevCommInfoExFn = LONG(WINAPI*)(const char* address, const char* community, DWORD* reply, void* out2388);
using BdcGetDevNameEx2Fn = LONG(WINAPI*)(void* request, DWORD kind, DWORD* reply, void* out836);
// The list calls: with a null buffer they report the count; with a buffer of count records they
// fill it.
using BdcListFn = LONG(WINAPI*)(void* request, DWORD* count, DWORD* reply, void* buffer);
using BdcGetDevInputTrayInfoEx2Fn = LONG(WINAPI*)(void* request, DWORD* count, DWORD kind, DWORD* reply,
                                                  void* buffer);
using BdcFixedFn = LONG(WINAPI*)(void* request, DWORD* reply, void* out);
using BdcGetDevTesseraConfFn = LONG(WINAPI*)(void* request, DWORD argument, DWORD* reply, void* out20);
using BdcSendWOLFn = LONG(WINAPI*)(const void* wakeRequest);
// The names that must be exported but are never called.
using BdcUnusedFn = FARPROC;

// The kind argument of the name and input-tray calls.
constexpr DWORD kBdcQueryKind = 2;
// The "buffer too small" result.
constexpr LONG kBdcResultTooSmall = 1;
// Record sizes of the device's answers.
constexpr DWORD kBdcLibVersionBytes = 16;
constexpr DWORD kBdcCommInfoBytes = 2388;
// The word of the communication-information record that goes into the request block.
constexpr DWORD kBdcCommInfoWordOffset = 72;
constexpr DWORD kBdcNameRecordBytes = 836;
constexpr DWORD kBdcMediaPathBytes = 8;
constexpr DWORD kBdcTesseraConfBytes = 20;
constexpr DWORD kBdcAuthCapabilityBytes = 744;
constexpr DWORD kBdcEncryptionSettingBytes = 8;
