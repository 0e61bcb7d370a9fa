// GDI+ session: start-up and shut-down of the graphics library.
//
// Sessions are counted: each successful GdiplusStartup hands out a token of its own, and each
// token is ended once by GdiplusShutdown (an unknown or already ended token is ignored). Tests
// and hosts can make the start-up fail (plat/gdiplus.h).
#pragma once

#include <win/types.h>

namespace Gdiplus {

enum Status : INT {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21,
};

enum DebugEventLevel { DebugEventLevelFatal, DebugEventLevelWarning };
using DebugEventProc = void(WINAPI*)(DebugEventLevel level, CHAR* message);
using NotificationHookProc = Status(WINAPI*)(ULONG_PTR* token);
using NotificationUnhookProc = void(WINAPI*)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT GdiplusVersion;
  DebugEventProc DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;
};
static_assert(sizeof(GdiplusStartupInput) == 16);

struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// Starts a session: version 1 to 3; a null token or input is InvalidParameter, as is a
// suppressed background thread without an output record.
extern "C" PLATAPI Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                                GdiplusStartupOutput* output);
extern "C" PLATAPI void WINAPI GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
