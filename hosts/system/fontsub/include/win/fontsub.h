// The font subsetter of the operating system (fontsub.dll): CreateFontPackage makes a font
// file that keeps only the listed glyphs (or characters), in memory from the caller's allocator.
// Callers load the library from the system folder and look the function up by name.
#pragma once

#include <win/types.h>

#include <cstddef>

#define TTFCFP_FLAGS_SUBSET 0x0001
#define TTFCFP_FLAGS_COMPRESS 0x0002
#define TTFCFP_FLAGS_TTC 0x0004
#define TTFCFP_FLAGS_GLYPHLIST 0x0008

#define TTFCFP_SUBSET 0
#define TTFCFP_SUBSET1 1
#define TTFCFP_DELTA 2

#define TTFCFP_UNICODE_PLATFORMID 0
#define TTFCFP_APPLE_PLATFORMID 1
#define TTFCFP_ISO_PLATFORMID 2
#define TTFCFP_MS_PLATFORMID 3
#define TTFCFP_DONT_CARE 0xFFFF
#define TTFCFP_LANG_KEEP_ALL 0

// Results (0 is success).
#define ERR_GENERIC 1000
#define ERR_READOUTOFBOUNDS 1001
#define ERR_MEM 1005
#define ERR_FORMAT 1006
#define ERR_NO_GLYPHS 1009
#define ERR_INVALID_TTC_INDEX 1015
#define ERR_PARAMETER0 1100

using CFP_ALLOCPROC = void* (*)(size_t size);
using CFP_REALLOCPROC = void* (*)(void* block, size_t size);
using CFP_FREEPROC = void (*)(void* block);

using CreateFontPackageFn = ULONG (*)(const unsigned char* source, ULONG sourceSize, unsigned char** package,
                                      ULONG* packageSize, ULONG* bytesWritten, USHORT flags, USHORT ttcIndex,
                                      USHORT subsetFormat, USHORT subsetLanguage, USHORT subsetPlatform,
                                      USHORT subsetEncoding, const USHORT* keepList, USHORT keepCount,
                                      CFP_ALLOCPROC allocate, CFP_REALLOCPROC reallocate, CFP_FREEPROC release,
                                      void* reserved);
