// Merge of an application's public DEVMODE into the driver's DEVMODE.
//
// The driver's other modules call Prc_MergeDMode whenever an application hands them a DEVMODEW:
// every member its dmFields marks is checked against what the model offers (papers of the
// queue's list, media types, trays, resolutions, copies, colour) and folded into the private
// DEVMODE, silently skipped when the model does not offer it. The layout rules then make the
// related fields consistent again, and the driver's public half is rebuilt from the private one.
#pragma once

#include <win/devmode.h>
#include <win/types.h>

// Paper sizes of a public DEVMODE match a paper record within this many tenths of a millimetre.
inline constexpr LONG kPaperMatchTolerance = 3;

extern "C" VLDR_EXPORT void WINAPI Prc_MergeDMode(DEVMODEW* driverPublic, BYTE* privateDm, void* passed,
                                                  const DEVMODEW* application, const WCHAR* printerName,
                                                  const BYTE* settings);
